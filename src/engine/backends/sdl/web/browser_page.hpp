#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine::web {

// What the game tells the page around it (web/index.html), and the page's storage.

// The settings folder lives in the browser's IndexedDB: the page mounts it and reads it back
// before the program starts (see index.html); after a save it is written back.
std::filesystem::path PersistentFolder();
void SyncPersistentFolder();

// The first frame is drawn: the page takes its loading bar away.
void NotifyFirstFrame();
// How long the last frame's work took (input, update, drawing), for the page's frame statistics.
void NotifyFrameTime(double milliseconds);
// The game has quit: the page shows its end screen in place of the canvas.
void NotifyEnded();

// Hands a PNG to the grown-up: shared as a file where the browser offers that (a phone's share
// sheet), else, or when the sharing is turned down, downloaded under `fileName`.
void OfferPicture(std::string_view fileName, std::span<const std::uint8_t> png);

// The size of the page's canvas in CSS pixels, and how many device pixels one of them is.
// A page does not learn how big its pixels are; on a hand-held device (the screen's smaller side
// under 600 CSS pixels: a phone, either way up) a CSS pixel is the platform's density-independent
// pixel, 1/160 inch, so cssPixelsPerMillimetre is 160 / 25.4 there; elsewhere (a tablet, a
// computer) it is taken as the nominal 1/96 inch, which leaves their layout at the reference size,
// far above a finger's size, while every screen is still fitted.
struct CanvasSize {
    int cssWidth = 0;
    int cssHeight = 0;
    double devicePixelRatio = 1.0;
    double cssPixelsPerMillimetre = 0.0;
};
CanvasSize PageCanvasSize();

}  // namespace engine::web

package org.fingerpaint.app;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.os.SystemClock;
import android.util.Log;
import org.fingerpaint.FingerpaintPlayer;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, which starts the game (libmain.so) on a thread of its own, plus
 * the host methods the game calls by name through FingerpaintPlayer.currentActivity.
 *
 * <p>Threading: the game calls these methods on its own thread. Whatever touches views or starts
 * activities goes to the UI thread with runOnUiThread; the answer to a rewarded video goes back
 * with FingerpaintPlayer.SendMessage, which may be called from any thread and is delivered on
 * the game's thread between frames.
 */
public class FingerpaintActivity extends SDLActivity {
    private static final String TAG = "Fingerpaint";
    // The publisher's pages; each opens only after the grown-ups' check.
    static final String PRIVACY_PAGE = "https://fingerpaint.invalid/privacy";
    static final String MORE_GAMES_PAGE = "https://fingerpaint.invalid/games";
    static final String SUPPORT_PAGE = "https://fingerpaint.invalid/support";

    private Adverts adverts;
    private ChildAdvertPolicy advertPolicy;

    /** SDL2 as a shared library; SDL2_image, _ttf and _mixer are linked into libmain.so. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        adverts = createAdverts();
        advertPolicy = new ChildAdvertPolicy(now());
        // Before SDL starts the game: its first host call may come at once.
        FingerpaintPlayer.currentActivity = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        // A newer activity may have been created before this one is destroyed: leave its
        // reference alone. (Both run on the UI thread, so the check and the clear cannot be
        // split by another onCreate.)
        if (FingerpaintPlayer.currentActivity == this) {
            FingerpaintPlayer.currentActivity = null;
        }
        super.onDestroy();
    }

    /** The advertising SDK, configured for children; none in this build. */
    protected Adverts createAdverts() {
        return new NoAdverts();
    }

    /** The clock of the advert policy. */
    protected long now() {
        return SystemClock.elapsedRealtime();
    }

    // The host methods, called by name on the game's thread.

    /** Rewarded video: the game unlocks `unlocked` when the host answers. */
    public void GameVideo1(final String unlocked) {
        runOnUiThread(() -> adverts.showRewarded(this, () -> FingerpaintPlayer.SendMessage(
                "AndroidObj", "AdSuccessCallBack", unlocked)));
    }

    /** Interstitial: asked for on every clear of the page; shown only as the policy allows. */
    public void ChaPing() {
        runOnUiThread(this::interstitialIfAllowed);
    }

    public void chaping() {
        ChaPing();
    }

    public void yinsi() {
        runOnUiThread(() -> GrownUpCheck.then(this, () -> openPage(PRIVACY_PAGE)));
    }

    public void moreGame() {
        runOnUiThread(() -> GrownUpCheck.then(this, () -> openPage(MORE_GAMES_PAGE)));
    }

    public void MoreGame() {
        moreGame();
    }

    public void KeFu() {
        runOnUiThread(() -> GrownUpCheck.then(this, () -> openPage(SUPPORT_PAGE)));
    }

    /** Hides a banner; this build shows none. */
    public void Hide() {}

    public void quitGame() {
        runOnUiThread(this::finish);
    }

    public void QuitGame() {
        quitGame();
    }

    private void interstitialIfAllowed() {
        final long at = now();
        if (!advertPolicy.mayShowInterstitial(at)) {
            return;
        }
        advertPolicy.interstitialShown(at);
        adverts.showInterstitial(this);
    }

    private void openPage(String address) {
        try {
            startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(address)));
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "no browser for " + address);
        }
    }
}

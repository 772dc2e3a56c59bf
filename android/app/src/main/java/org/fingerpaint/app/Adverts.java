package org.fingerpaint.app;

import android.app.Activity;

/**
 * The advertising SDK as the activity uses it. An implementation configures its SDK for a
 * child-directed app before the first request (docs/ANDROID.md lists the settings) and is called
 * on the UI thread only.
 */
public interface Adverts {
    /** Shows an interstitial advert if one is loaded; nothing happens otherwise. */
    void showInterstitial(Activity activity);

    /**
     * Shows a rewarded video; {@code rewarded} runs once the video has been watched to the end,
     * and not at all when it is skipped or no video is available.
     */
    void showRewarded(Activity activity, Runnable rewarded);
}

package org.fingerpaint.app;

import android.app.Activity;
import android.util.Log;

/** A build without an advertising SDK: no advert is ever shown, and no reward comes back. */
public final class NoAdverts implements Adverts {
    private static final String TAG = "Fingerpaint";

    @Override
    public void showInterstitial(Activity activity) {
        Log.i(TAG, "no interstitial: this build has no adverts");
    }

    @Override
    public void showRewarded(Activity activity, Runnable rewarded) {
        Log.i(TAG, "no rewarded video: this build has no adverts");
    }
}

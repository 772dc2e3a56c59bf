package org.fingerpaint.app;

/**
 * When an interstitial advert may be shown to a child. The game asks for one ("chaping") every
 * time the page is cleared, which a child does again and again; the host decides, and shows
 * none in the first minutes of play and at most one per interval after that. Rewarded videos
 * are not counted here: a grown-up asks for those.
 *
 * <p>Times are milliseconds of a monotonic clock (SystemClock.elapsedRealtime() on a phone).
 * Not thread-safe: the activity asks on its UI thread only.
 */
public final class ChildAdvertPolicy {
    /** No advert in the first five minutes after the game starts. */
    public static final long DEFAULT_QUIET_START_MILLIS = 5 * 60 * 1000L;
    /** Then at most one interstitial every ten minutes. */
    public static final long DEFAULT_MIN_INTERVAL_MILLIS = 10 * 60 * 1000L;

    private final long quietStartMillis;
    private final long minIntervalMillis;
    private final long startedAt;
    private long lastShownAt;
    private boolean shownAny;

    public ChildAdvertPolicy(long startedAt) {
        this(startedAt, DEFAULT_QUIET_START_MILLIS, DEFAULT_MIN_INTERVAL_MILLIS);
    }

    public ChildAdvertPolicy(long startedAt, long quietStartMillis, long minIntervalMillis) {
        if (quietStartMillis < 0 || minIntervalMillis < 0) {
            throw new IllegalArgumentException("negative advert interval");
        }
        this.startedAt = startedAt;
        this.quietStartMillis = quietStartMillis;
        this.minIntervalMillis = minIntervalMillis;
    }

    /** Whether an interstitial may be shown at {@code now}. */
    public boolean mayShowInterstitial(long now) {
        if (now - startedAt < quietStartMillis) {
            return false;
        }
        return !shownAny || now - lastShownAt >= minIntervalMillis;
    }

    /** Records that an interstitial was shown at {@code now}. */
    public void interstitialShown(long now) {
        shownAny = true;
        lastShownAt = now;
    }
}

package android.os;

public final class SystemClock {
    /** The checks set the time. */
    public static long now;

    private SystemClock() {}

    public static long elapsedRealtime() {
        return now;
    }
}

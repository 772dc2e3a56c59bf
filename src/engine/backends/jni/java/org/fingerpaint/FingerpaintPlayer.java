package org.fingerpaint;

/**
 * The game's side of the Java bridge. The host application puts its current activity into
 * {@link #currentActivity}; the game calls the activity's public methods by name through it.
 * The host answers by {@link #SendMessage}, from any thread: the message waits in the game's
 * queue and is delivered on the game's main thread between frames.
 */
public final class FingerpaintPlayer {
    /** The host's current activity, whose public methods the game calls by name. */
    public static volatile Object currentActivity;

    /** The game's message queue while the game runs, 0 before and after. */
    private static long nativeQueue;

    private FingerpaintPlayer() {}

    private static native boolean nativePost(
            long queue, String objectName, String methodName, String message);

    /** Called by the game when it starts (a queue) and when it stops (0). */
    static synchronized void attach(long queue) {
        nativeQueue = queue;
    }

    /**
     * Delivers {@code methodName(message)} to the scene object {@code objectName}. Returns false,
     * and delivers nothing, while no game is running or while the game's queue is full.
     */
    public static synchronized boolean SendMessage(
            String objectName, String methodName, String message) {
        if (nativeQueue == 0) {
            return false;
        }
        return nativePost(nativeQueue, objectName, methodName, message);
    }
}

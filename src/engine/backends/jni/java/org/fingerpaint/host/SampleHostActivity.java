package org.fingerpaint.host;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;
import org.fingerpaint.FingerpaintPlayer;

/**
 * A host activity of our own for the desktop JVM: it offers the methods the game calls, keeps a
 * record of the calls, and answers a video advert as a phone host does, by sending
 * "AdSuccessCallBack" back from another thread once the advert is over.
 */
public final class SampleHostActivity {
    private final List<String> calls = new ArrayList<>();
    private final List<WeakReference<String>> seenArguments = new ArrayList<>();

    private synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls so far, one "name(argument, ...)" line each. */
    public synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** The rewarded video: the completion comes back from an advert thread. */
    public void GameVideo1(String unlocked) {
        record("GameVideo1(" + unlocked + ")");
        Thread advert = new Thread(
                () -> FingerpaintPlayer.SendMessage("AndroidObj", "AdSuccessCallBack", unlocked),
                "advert");
        advert.start();
    }

    public void ChaPing() { record("ChaPing()"); }
    public void chaping() { record("chaping()"); }
    public void KeFu() { record("KeFu()"); }
    public void MoreGame() { record("MoreGame()"); }
    public void moreGame() { record("moreGame()"); }
    public void Hide() { record("Hide()"); }
    public void QuitGame() { record("QuitGame()"); }
    public void quitGame() { record("quitGame()"); }
    public void yinsi() { record("yinsi()"); }

    /** Two texts, to check that every argument arrives as the Java string it was. */
    public void echo(String first, String second) {
        record("echo(" + first + ", " + second + ") " + first.length() + " " + second.length());
    }

    /** Does nothing: the cost of a call itself. */
    public void ping(String argument) {}

    /** A method that fails on the host's side. */
    public void refuse() {
        throw new IllegalStateException("host refused");
    }

    /** Keeps only a weak reference to its argument, so that a leaked reference shows. */
    public synchronized void keep(String argument) {
        seenArguments.add(new WeakReference<>(argument));
    }

    /** How many arguments given to keep() are still reachable after a full collection. */
    public synchronized int reachableArguments() {
        for (int round = 0; round < 3; ++round) {
            System.gc();
        }
        int reachable = 0;
        for (WeakReference<String> argument : seenArguments) {
            if (argument.get() != null) {
                ++reachable;
            }
        }
        return reachable;
    }
}

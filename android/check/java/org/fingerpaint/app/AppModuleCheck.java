package org.fingerpaint.app;

import android.app.Activity;
import android.app.AlertDialog;
import android.os.SystemClock;
import java.util.Arrays;
import org.fingerpaint.FingerpaintPlayer;

/**
 * Runs the app module's own logic on the desktop VM, against the stand-in Android classes:
 * which activity the game reaches, when interstitials show, and the links' grown-ups' check.
 * Exits non-zero when a check fails.
 */
public final class AppModuleCheck {
    private static int passed;
    private static int failed;

    private static void check(String what, boolean ok) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (ok) {
            ++passed;
        } else {
            ++failed;
        }
    }

    /** Counts the adverts it is asked to show. */
    static final class CountingAdverts implements Adverts {
        int interstitials;
        int rewarded;

        @Override
        public void showInterstitial(Activity activity) {
            ++interstitials;
        }

        @Override
        public void showRewarded(Activity activity, Runnable reward) {
            ++rewarded;
        }
    }

    static final class TestActivity extends FingerpaintActivity {
        final CountingAdverts adverts = new CountingAdverts();

        @Override
        protected Adverts createAdverts() {
            return adverts;
        }

        void create() {
            onCreate(null);
        }

        void destroy() {
            onDestroy();
        }
    }

    private static final long MINUTE = 60 * 1000L;

    public static void main(String[] args) {
        SystemClock.now = 1000;
        TestActivity first = new TestActivity();
        first.create();
        check("the created activity is the one the game calls",
              FingerpaintPlayer.currentActivity == first);
        TestActivity second = new TestActivity();
        second.create();
        first.destroy();
        check("destroying an older activity leaves the newer one in place",
              FingerpaintPlayer.currentActivity == second);
        second.destroy();
        check("destroying the current activity clears it", FingerpaintPlayer.currentActivity == null);
        check("SDL loads SDL2 and the game",
              Arrays.equals(first.getLibraries(), new String[] {"SDL2", "main"}));

        // Clearing the page asks for an interstitial every time.
        SystemClock.now = 0;
        TestActivity activity = new TestActivity();
        activity.create();
        for (long at = 0; at < 5 * MINUTE; at += 10 * 1000) {
            SystemClock.now = at;
            activity.chaping();
        }
        check("no advert in the first five minutes", activity.adverts.interstitials == 0);
        SystemClock.now = 5 * MINUTE;
        activity.chaping();
        check("the first advert after five minutes", activity.adverts.interstitials == 1);
        for (long at = 5 * MINUTE; at < 15 * MINUTE; at += 10 * 1000) {
            SystemClock.now = at;
            activity.chaping();
            activity.ChaPing();
        }
        check("then none for ten minutes, by either name", activity.adverts.interstitials == 1);
        SystemClock.now = 15 * MINUTE;
        activity.ChaPing();
        check("and one again after them", activity.adverts.interstitials == 2);
        activity.GameVideo1("1");
        check("a rewarded video goes to the advertising SDK", activity.adverts.rewarded == 1);

        ChildAdvertPolicy policy = new ChildAdvertPolicy(0, 0, 0);
        check("a policy without limits allows every advert",
              policy.mayShowInterstitial(0) && policy.mayShowInterstitial(1));
        boolean refused = false;
        try {
            new ChildAdvertPolicy(0, -1, 0);
        } catch (IllegalArgumentException e) {
            refused = true;
        }
        check("a negative interval is refused", refused);

        // Links wait for the grown-ups' check.
        activity.yinsi();
        AlertDialog dialog = AlertDialog.lastShown;
        check("the privacy page asks the grown-ups first",
              dialog != null && activity.started.isEmpty() && dialog.items.length == 3);
        int right = rightAnswer(dialog);
        dialog.itemListener.onClick(dialog, (right + 1) % 3);
        check("a wrong answer opens nothing", activity.started.isEmpty());
        dialog.itemListener.onClick(dialog, right);
        check("the right answer opens the privacy page",
              activity.started.size() == 1
                      && activity.started.get(0).data.toString().equals(
                              FingerpaintActivity.PRIVACY_PAGE));
        activity.moreGame();
        activity.KeFu();
        check("more games and customer service ask too", activity.started.size() == 1);
        activity.quitGame();
        check("quit finishes the activity", activity.finished);

        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    /** The index of the right sum among the answers, from the question in the title. */
    private static int rightAnswer(AlertDialog dialog) {
        String question = dialog.title.toString();
        String sum = question.substring(question.indexOf("is ") + 3, question.indexOf('?'));
        String[] terms = sum.split(" \\+ ");
        int total = Integer.parseInt(terms[0]) + Integer.parseInt(terms[1]);
        for (int i = 0; i < dialog.items.length; ++i) {
            if (dialog.items[i].toString().equals(Integer.toString(total))) {
                return i;
            }
        }
        return -1;
    }
}

package org.fingerpaint.app;

import android.app.Activity;
import android.app.AlertDialog;
import java.util.Random;

/**
 * The grown-ups' check in front of every link out of the game: a sum that a child of three to
 * five cannot read, with three answers; only the right one goes on. UI thread only.
 */
final class GrownUpCheck {
    private static final Random random = new Random();

    private GrownUpCheck() {}

    static void then(Activity activity, Runnable action) {
        final int a = 3 + random.nextInt(6);
        final int b = 3 + random.nextInt(6);
        final int right = random.nextInt(3);
        final CharSequence[] answers = new CharSequence[3];
        for (int i = 0; i < answers.length; ++i) {
            answers[i] = Integer.toString(a + b + (i - right) * 2);
        }
        new AlertDialog.Builder(activity)
                .setTitle("For grown-ups: what is " + a + " + " + b + "?")
                .setItems(answers, (dialog, which) -> {
                    if (which == right) {
                        action.run();
                    }
                })
                .setNegativeButton("Back to painting", null)
                .show();
    }
}

package android.app;

import android.content.Context;
import android.content.DialogInterface;

public class AlertDialog implements DialogInterface {
    /** The dialog shown last, for the checks. */
    public static AlertDialog lastShown;
    public CharSequence title;
    public CharSequence[] items;
    public DialogInterface.OnClickListener itemListener;

    public static class Builder {
        private final AlertDialog dialog = new AlertDialog();

        public Builder(Context context) {}

        public Builder setTitle(CharSequence title) {
            dialog.title = title;
            return this;
        }

        public Builder setItems(CharSequence[] items, DialogInterface.OnClickListener listener) {
            dialog.items = items;
            dialog.itemListener = listener;
            return this;
        }

        public Builder setNegativeButton(CharSequence text, DialogInterface.OnClickListener listener) {
            return this;
        }

        public AlertDialog show() {
            lastShown = dialog;
            return dialog;
        }
    }
}

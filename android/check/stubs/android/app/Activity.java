package android.app;

import android.content.Context;
import android.content.Intent;
import android.os.Bundle;
import java.util.ArrayList;
import java.util.List;

public class Activity extends Context {
    /** What the checks look at. */
    public final List<Intent> started = new ArrayList<>();
    public boolean finished;

    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    public final void runOnUiThread(Runnable action) {
        action.run();
    }

    public void startActivity(Intent intent) {
        started.add(intent);
    }

    public void finish() {
        finished = true;
    }
}

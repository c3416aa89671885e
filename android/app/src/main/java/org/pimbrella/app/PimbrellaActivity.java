package org.pimbrella.app;

import android.content.ActivityNotFoundException;
import android.content.ContentResolver;
import android.content.ContentUris;
import android.content.ContentValues;
import android.content.Context;
import android.content.Intent;
import android.content.SharedPreferences;
import android.content.pm.PackageManager;
import android.database.Cursor;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Environment;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.provider.MediaStore;
import android.util.Log;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.UUID;

import org.libsdl.app.SDLActivity;

/**
 * The app's one activity. SDL's activity underneath loads the native
 * libraries, owns the GL ES surface, touch and audio, and runs the game's
 * frame loop on its own thread (SDL_main in libpimbrella.so). It also turns
 * onPause and onResume into the app events that the native loop takes as
 * "entered background" (frames stop) and "returning to foreground" (frames
 * go on).
 *
 * <p>The public static methods below are the services the native game asks
 * for, each looked up by name and JNI signature
 * (game/platform/ExtrasImplAndroid.cpp; tests/jni checks that the two agree).
 * They are called on the game's thread, never on the UI thread, and must not
 * throw: the two getters answer at once, every other request is posted to
 * the UI thread, and a request that fails is logged and dropped.
 */
public class PimbrellaActivity extends SDLActivity {
    private static final String TAG = "Pimbrella";
    private static final long VIBRATE_MILLIS = 300;
    private static final String SETTINGS_ASSET = "app-settings.plist";
    private static final String HOST_PREFERENCES = "pimbrella-host";
    private static final String INSTALL_ID_KEY = "installId";
    // Where the photos lie in the gallery (API 29+ keeps folders).
    private static final String GALLERY_FOLDER = Environment.DIRECTORY_PICTURES + "/Pimbrella";

    // The activity the static host methods act on; null before onCreate and
    // after onDestroy, when requests are dropped.
    private static volatile PimbrellaActivity running;

    // Set in onCreate; used on the UI thread only.
    private HostSettings settings;
    private AdNetwork ads;
    private PlayerServices player;

    /**
     * Hands the Java VM and the app's class loader to the native bridge and
     * calls the game's native entry point (android/app/src/main/cpp).
     */
    private static native void nativeInit(ClassLoader appClassLoader);

    // ---- lifecycle ----

    // SDL's Java loads these in order; the last one holds SDL_main.
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "pimbrella"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);  // loads the libraries
        settings = readSettings();
        ads = createAdNetwork();
        player = createPlayerServices();
        running = this;
        if (mBrokenLibraries) {
            // SDL shows its own error dialog; there is no native side to start.
            Log.e(TAG, "native libraries could not be loaded; the game does not start");
            return;
        }
        // Before SDL_main: SDL starts its thread only when the surface exists.
        nativeInit(PimbrellaActivity.class.getClassLoader());
    }

    @Override
    protected void onPause() {
        ads.onPause();
        super.onPause();  // the native loop: entered background
    }

    @Override
    protected void onResume() {
        super.onResume();  // the native loop: returning to foreground
        ads.onResume();
    }

    @Override
    protected void onDestroy() {
        if (running == this) running = null;
        ads.onDestroy();
        super.onDestroy();
    }

    /** The ads behind loadAd / showAd / hideAd; a build with an ad SDK overrides this. */
    protected AdNetwork createAdNetwork() {
        return new LoggedAds();
    }

    /** Sign-in, achievements and leaderboards; a build with a games SDK overrides this. */
    protected PlayerServices createPlayerServices() {
        return new LoggedPlayerServices();
    }

    // ---- host methods, called from native code ----

    /** An ID of this installation, made once and kept in the app's preferences. */
    public static String getUniqueID() {
        PimbrellaActivity activity = running;
        // null: the native side keeps its stand-in ID.
        return activity == null ? null : activity.installId();
    }

    /** The version name of the installed package; null (the native fallback) if unknown. */
    public static String getVersion() {
        PimbrellaActivity activity = running;
        return activity == null ? null : activity.versionName();
    }

    public static void doVibratePhone() {
        onUiThread("vibrate", PimbrellaActivity::vibrate);
    }

    public static void loadAd(int kind) {
        onUiThread("load ad", a -> a.ads.load(kind));
    }

    public static void showAd(int kind) {
        onUiThread("show ad", a -> a.ads.show(kind));
    }

    public static void hideAd(int kind) {
        onUiThread("hide ad", a -> a.ads.hide(kind));
    }

    public static void signInUser() {
        onUiThread("sign in", a -> a.player.signIn());
    }

    public static void signOutUser() {
        onUiThread("sign out", a -> a.player.signOut());
    }

    public static void showAllAchievements() {
        onUiThread("achievements", a -> a.player.showAchievements());
    }

    public static void showAllLeaderboards() {
        onUiThread("leaderboards", a -> a.player.showLeaderboards());
    }

    public static void unlockAchievementThis(String id) {
        onUiThread("unlock achievement", a -> a.player.unlockAchievement(id));
    }

    public static void incrementAchievementThis(String id, int steps) {
        onUiThread("increment achievement", a -> a.player.incrementAchievement(id, steps));
    }

    public static void updateLeaderboardThis(String id, long score) {
        onUiThread("submit score", a -> a.player.submitScore(id, score));
    }

    public static void showShareContent() {
        onUiThread("share", PimbrellaActivity::share);
    }

    /** The store page, which the game's "rate" button opens. */
    public static void openAppStore() {
        onUiThread("store page", a -> a.openPage("store page", a.settings.rateUrl));
    }

    public static void showFBPage() {
        onUiThread("Facebook page", a -> a.openPage("Facebook page", a.settings.facebookUrl));
    }

    public static void showTwitterPage() {
        onUiThread("Twitter page", a -> a.openPage("Twitter page", a.settings.twitterUrl));
    }

    public static void openMoreGamePage() {
        onUiThread("more games page", a -> a.openPage("more games page", a.settings.moreGamesUrl));
    }

    /**
     * Adds a photo the game has written (a PNG at {@code path}, in the app's
     * own storage) to the gallery, under Pictures/Pimbrella. The copy runs on
     * a thread of its own; a failure is logged and the game is not told.
     */
    public static void savePhoto(String path) {
        PimbrellaActivity activity = running;
        if (activity == null) {
            Log.w(TAG, "photo: no running activity, request dropped");
            return;
        }
        new Thread(() -> activity.addToGallery(path), "pimbrella-photo").start();
    }

    /**
     * Hands a photo of the game's album (a PNG at {@code path}, one that
     * savePhoto added to the gallery) to the device's share sheet, with the
     * share text. A grown-up asks for it, past the game's gate. The gallery's
     * entry is looked up (or made, where the gallery had refused it before)
     * on a thread of its own; a failure is logged.
     */
    public static void sharePhoto(String path) {
        PimbrellaActivity activity = running;
        if (activity == null) {
            Log.w(TAG, "share photo: no running activity, request dropped");
            return;
        }
        new Thread(() -> {
            Uri entry = activity.galleryEntry(path);
            if (entry != null) onUiThread("share photo", a -> a.sharePicture(entry));
        }, "pimbrella-photo").start();
    }

    // ---- how the requests are served ----

    private interface HostRequest {
        void run(PimbrellaActivity activity);
    }

    // Intents, vibration and ad SDKs want the UI thread; the game does not
    // wait for the answer.
    private static void onUiThread(String what, HostRequest request) {
        PimbrellaActivity activity = running;
        if (activity == null) {
            Log.w(TAG, what + ": no running activity, request dropped");
            return;
        }
        activity.runOnUiThread(() -> {
            try {
                request.run(activity);
            } catch (RuntimeException e) {
                Log.w(TAG, what + " failed", e);
            }
        });
    }

    // An install ID rather than a device ID: a children's game reads no
    // hardware or account identifiers, and the ID goes with an uninstall.
    private String installId() {
        synchronized (PimbrellaActivity.class) {
            SharedPreferences prefs = getSharedPreferences(HOST_PREFERENCES, Context.MODE_PRIVATE);
            String id = prefs.getString(INSTALL_ID_KEY, null);
            if (id == null) {
                id = UUID.randomUUID().toString();
                prefs.edit().putString(INSTALL_ID_KEY, id).apply();
            }
            return id;
        }
    }

    @SuppressWarnings("deprecation")  // getPackageInfo(String, int): the flags overload is API 33+
    private String versionName() {
        try {
            return getPackageManager().getPackageInfo(getPackageName(), 0).versionName;
        } catch (PackageManager.NameNotFoundException e) {
            Log.w(TAG, "version: own package not found", e);
            return null;
        }
    }

    @SuppressWarnings("deprecation")  // vibrate(long) before API 26; VIBRATOR_SERVICE before VibratorManager
    private void vibrate() {
        Vibrator vibrator = (Vibrator) getSystemService(Context.VIBRATOR_SERVICE);
        if (vibrator == null || !vibrator.hasVibrator()) {
            Log.i(TAG, "vibrate: this device has no vibrator");
            return;
        }
        if (Build.VERSION.SDK_INT >= 26) {
            vibrator.vibrate(VibrationEffect.createOneShot(VIBRATE_MILLIS, VibrationEffect.DEFAULT_AMPLITUDE));
        } else {
            vibrator.vibrate(VIBRATE_MILLIS);
        }
    }

    private void share() {
        if (settings.shareText.isEmpty()) {
            Log.w(TAG, "share: no share text in the app settings");
            return;
        }
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("text/plain");
        send.putExtra(Intent.EXTRA_TEXT, settings.shareText);
        start("share", Intent.createChooser(send, null));
    }

    private void sharePicture(Uri entry) {
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("image/png");
        send.putExtra(Intent.EXTRA_STREAM, entry);
        if (!settings.shareText.isEmpty()) send.putExtra(Intent.EXTRA_TEXT, settings.shareText);
        send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        start("share photo", Intent.createChooser(send, null));
    }

    // The photo's entry in the gallery, made now where there is none; null
    // (logged) when the gallery has none and takes none.
    private Uri galleryEntry(String path) {
        File photo = path == null ? null : new File(path);
        if (photo == null || !photo.isFile()) {
            Log.w(TAG, "share photo: no file at " + path);
            return null;
        }
        Uri found = findInGallery(photo.getName());
        return found != null ? found : addToGallery(path);
    }

    // The gallery's entry of that name under Pictures/Pimbrella (where the
    // gallery keeps folders; before API 29 any of the name), or null.
    private Uri findInGallery(String name) {
        Uri images = MediaStore.Images.Media.EXTERNAL_CONTENT_URI;
        String where = MediaStore.Images.Media.DISPLAY_NAME + "=?";
        String[] values = {name};
        if (Build.VERSION.SDK_INT >= 29) {
            where += " AND " + MediaStore.Images.Media.RELATIVE_PATH + "=?";
            values = new String[] {name, GALLERY_FOLDER + "/"};
        }
        String[] columns = {MediaStore.Images.Media._ID};
        try (Cursor c = getContentResolver().query(images, columns, where, values, null)) {
            if (c != null && c.moveToFirst()) return ContentUris.withAppendedId(images, c.getLong(0));
        } catch (RuntimeException e) {  // no permission to read the gallery (before API 29)
            Log.w(TAG, "share photo: the gallery cannot be searched", e);
        }
        return null;
    }

    // The photo copied into the gallery; its entry, or null (logged).
    private Uri addToGallery(String path) {
        File photo = path == null ? null : new File(path);
        if (photo == null || !photo.isFile()) {
            Log.w(TAG, "photo: no file at " + path);
            return null;
        }
        ContentValues values = new ContentValues();
        values.put(MediaStore.Images.Media.DISPLAY_NAME, photo.getName());
        values.put(MediaStore.Images.Media.MIME_TYPE, "image/png");
        if (Build.VERSION.SDK_INT >= 29) {
            values.put(MediaStore.Images.Media.RELATIVE_PATH, GALLERY_FOLDER);
        }
        ContentResolver resolver = getContentResolver();
        Uri entry;
        try {
            entry = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        } catch (RuntimeException e) {  // no permission to write (before API 29), no media store
            Log.w(TAG, "photo: the gallery refused it", e);
            return null;
        }
        if (entry == null) {
            Log.w(TAG, "photo: the gallery made no entry for " + photo.getName());
            return null;
        }
        try (InputStream in = new FileInputStream(photo); OutputStream out = resolver.openOutputStream(entry)) {
            if (out == null) throw new IOException("no stream into the gallery entry");
            byte[] buffer = new byte[16384];
            for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        } catch (IOException e) {
            Log.w(TAG, "photo: could not copy " + photo.getName() + " into the gallery", e);
            resolver.delete(entry, null, null);
            return null;
        }
        return entry;
    }

    private void openPage(String what, String url) {
        if (!HostSettings.isWebAddress(url)) {
            Log.w(TAG, what + ": no web address in the app settings (\"" + url + "\")");
            return;
        }
        start(what, new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
    }

    private void start(String what, Intent intent) {
        try {
            startActivity(intent);
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, what + ": no app on this device can open it");
        }
    }

    private HostSettings readSettings() {
        try (InputStream in = getAssets().open(SETTINGS_ASSET)) {
            return HostSettings.read(in);
        } catch (IOException e) {
            Log.w(TAG, SETTINGS_ASSET + ": " + e.getMessage() + "; no pages and no share text");
            return HostSettings.EMPTY;
        }
    }

    // ---- the stand-ins until an SDK is added ----

    private static final class LoggedAds implements AdNetwork {
        @Override
        public void load(int kind) {
            Log.d(TAG, "ads: no ad network, load of kind " + kind + " ignored");
        }

        @Override
        public void show(int kind) {
            Log.d(TAG, "ads: no ad network, show of kind " + kind + " ignored");
        }

        @Override
        public void hide(int kind) {
            Log.d(TAG, "ads: no ad network, hide of kind " + kind + " ignored");
        }
    }

    private static final class LoggedPlayerServices implements PlayerServices {
        @Override
        public void signIn() {
            Log.d(TAG, "player services: none, sign-in ignored");
        }

        @Override
        public void signOut() {
            Log.d(TAG, "player services: none, sign-out ignored");
        }

        @Override
        public void showAchievements() {
            Log.d(TAG, "player services: none, achievements ignored");
        }

        @Override
        public void showLeaderboards() {
            Log.d(TAG, "player services: none, leaderboards ignored");
        }

        @Override
        public void unlockAchievement(String id) {
            Log.d(TAG, "player services: none, unlock of " + id + " ignored");
        }

        @Override
        public void incrementAchievement(String id, int steps) {
            Log.d(TAG, "player services: none, " + steps + " steps of " + id + " ignored");
        }

        @Override
        public void submitScore(String leaderboardId, long score) {
            Log.d(TAG, "player services: none, score " + score + " for " + leaderboardId + " ignored");
        }
    }
}

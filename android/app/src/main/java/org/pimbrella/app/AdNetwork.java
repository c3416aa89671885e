package org.pimbrella.app;

/**
 * The ads behind the game's loadAd / showAd / hideAd requests. The kind is the
 * game's own number (it asks for kind 2, a full-screen ad between screens);
 * which ad unit serves it is the network's business.
 *
 * <p>All calls come on the UI thread. A network SDK implements this and is
 * returned from {@link PimbrellaActivity#createAdNetwork()}.
 */
public interface AdNetwork {
    /** Starts loading an ad; may come again while one is loading or ready. */
    void load(int kind);

    /** Shows a ready ad; must do nothing when none is ready. */
    void show(int kind);

    /** Hides a shown ad. */
    void hide(int kind);

    /** The activity's own lifecycle, for SDKs that follow it. */
    default void onPause() {}

    default void onResume() {}

    default void onDestroy() {}
}

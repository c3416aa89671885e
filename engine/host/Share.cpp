/*
 * Hands a share request or a note to the handler the host installed, or falls back to the
 * clipboard or the log when there is none. Each handler lives in a function-local static that
 * starts empty, and that emptiness is what selects the fallback.
 */
#include "engine/host/Share.h"

#include "engine/base/Log.h"
#include "engine/host/Device.h"

namespace pe {

namespace {

ShareHandler& shareHandler() {
    static ShareHandler h;
    return h;
}

NoteHandler& noteHandler() {
    static NoteHandler h;
    return h;
}

bool copyToClipboard(const ShareRequest& request) {
    std::string why;
    // Only the text and the address are copied; the request's file and saveWithoutSheet play no
    // part in the fallback.
    if (device().copyToClipboard(shareLine(request), why) != Device::Result::Done) {
        log("share: clipboard unavailable (%s)", why.c_str());
        return false;
    }
    showNote("Copied to the clipboard: " + shareLine(request));
    return true;
}

}  // namespace

std::string shareLine(const ShareRequest& request) {
    if (request.url.empty()) return request.text;
    if (request.text.empty()) return request.url;
    return request.text + " " + request.url;
}

bool share(const ShareRequest& request) {
    // The handler's answer is final: when it returns false, the clipboard is not tried.
    if (shareHandler()) return shareHandler()(request);
    return copyToClipboard(request);
}

void setShareHandler(ShareHandler handler) { shareHandler() = std::move(handler); }

bool hasShareSheet() { return static_cast<bool>(shareHandler()); }

void showNote(std::string_view text) {
    if (noteHandler()) noteHandler()(text);
    else log("note: %.*s", static_cast<int>(text.size()), text.data());
}

void setNoteHandler(NoteHandler handler) { noteHandler() = std::move(handler); }

}  // namespace pe

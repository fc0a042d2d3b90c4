/*
 * Sends mouse and keyboard input to an X display through the XTEST extension, so that programs
 * receive it like input from real devices. The public functions hand a lambda to WithDisplay,
 * which loads the libraries, opens a connection, fills an XCalls with the looked-up functions and
 * runs the lambda on it. Keys are named by keysym and turned into keycodes on the way. Pauses
 * between steps come from Settle, and a false result can follow input that was already partly
 * sent.
 */
#include "support/XInput.h"

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>

namespace {

// Keeps both libraries loaded while it lives; function pointers taken from them must not be used
// afterwards. A library that cannot be loaded leaves a null handle, for which From returns null.
struct XLibraries {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    ~XLibraries()
    {
        if (xtst)
            dlclose(xtst);
        if (x11)
            dlclose(x11);
    }
    // F is a plain function type, such as int(Display*). dlsym knows nothing of signatures, so the
    // one given has to match the library's.
    template <typename F>
    F* From(void* library, const char* name) const
    {
        return library ? reinterpret_cast<F*>(dlsym(library, name)) : nullptr;
    }
};

// The calls of Xlib and the test extension that the input functions use.
struct XCalls {
    // A reference, so the XLibraries object has to outlive this one.
    const XLibraries& libs;
    Display* d;
    int (*motion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*button)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*key)(Display*, unsigned, Bool, unsigned long) = nullptr;
    KeySym (*symbol)(const char*) = nullptr;
    KeyCode (*code)(Display*, KeySym) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    int (*keycodes)(Display*, int*, int*) = nullptr;
    KeySym* (*getMapping)(Display*, KeyCode, int, int*) = nullptr;
    int (*changeMapping)(Display*, int, int, KeySym*, int) = nullptr;
    int (*release)(void*) = nullptr;

    XCalls(const XLibraries& l, Display* display) : libs(l), d(display)
    {
        motion = libs.From<int(Display*, int, int, int, unsigned long)>(libs.xtst, "XTestFakeMotionEvent");
        button = libs.From<int(Display*, unsigned, Bool, unsigned long)>(libs.xtst, "XTestFakeButtonEvent");
        key = libs.From<int(Display*, unsigned, Bool, unsigned long)>(libs.xtst, "XTestFakeKeyEvent");
        symbol = libs.From<KeySym(const char*)>(libs.x11, "XStringToKeysym");
        code = libs.From<KeyCode(Display*, KeySym)>(libs.x11, "XKeysymToKeycode");
        sync = libs.From<int(Display*, Bool)>(libs.x11, "XSync");
        keycodes = libs.From<int(Display*, int*, int*)>(libs.x11, "XDisplayKeycodes");
        getMapping = libs.From<KeySym*(Display*, KeyCode, int, int*)>(libs.x11, "XGetKeyboardMapping");
        changeMapping = libs.From<int(Display*, int, int, KeySym*, int)>(libs.x11, "XChangeKeyboardMapping");
        release = libs.From<int(void*)>(libs.x11, "XFree");
    }
    // Leaves out the keyboard mapping calls, which XTypeKeysyms checks for itself, so the other
    // functions work without them.
    bool Complete() const { return motion && button && key && symbol && code && sync; }
    // Lets the server and the program see each step apart, as a person's input arrives.
    void Settle(int ms = 15)
    {
        // XSync sends the buffered requests and waits until the server has handled them; False
        // keeps the events already queued. The sleep then gives the receiving program time to
        // react.
        sync(d, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // Presses and releases a key, with Shift held when asked; false when there is no Shift key.
    bool Tap(unsigned keycode, bool shift)
    {
        const KeyCode shiftKey = Key("Shift_L");
        if (shift && shiftKey == 0)
            return false;
        // Shift goes down before the key and comes up after it, so it is in effect for the whole
        // press.
        if (shift)
            key(d, shiftKey, True, 0);
        key(d, keycode, True, 0);
        Settle(5);
        key(d, keycode, False, 0);
        if (shift)
            key(d, shiftKey, False, 0);
        Settle(5);
        return true;
    }
    KeyCode Key(const std::string& name) const
    {
        // An unknown name and a symbol that no key produces both end as 0, which is never a valid
        // keycode.
        const KeySym s = symbol(name.c_str());
        return s == NoSymbol ? 0 : code(d, s);
    }
};

// Runs send on an open connection to the display and flushes it; false when that cannot be done.
bool WithDisplay(const std::string& name, const std::function<bool(XCalls&)>& send)
{
    // Declared before calls, so that it is destroyed after it, and the libraries stay loaded until
    // the connection is closed.
    XLibraries libs;
    auto* open = libs.From<Display*(const char*)>(libs.x11, "XOpenDisplay");
    auto* close = libs.From<int(Display*)>(libs.x11, "XCloseDisplay");
    if (!open || !close || !libs.xtst)
        return false;
    Display* x = open(name.c_str());
    if (!x)
        return false;
    XCalls calls(libs, x);
    // Complete comes first because the lambdas call the pointers without checking them.
    const bool sent = calls.Complete() && send(calls);
    // Runs after a failed send too, so that the requests made up to then, key releases included,
    // are handled before the connection closes.
    if (calls.sync)
        calls.sync(x, False);
    close(x);
    return sent;
}

// The key symbol name of an ASCII character, and whether Shift is needed for it on a US keyboard.
bool CharacterKey(char c, std::string* name, bool* shift)
{
    // These tables are indexed by the distance from the first character of an ASCII range: '#' is
    // three after the space, so kNames[3] gives "numbersign".
    static const char* const kNames[] = {
        "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "apostrophe", "parenleft",
        "parenright", "asterisk", "plus", "comma", "minus", "period", "slash"};
    static const char* const kMore[] = {"colon", "semicolon", "less", "equal", "greater", "question", "at"};
    static const char* const kBrackets[] = {"bracketleft", "backslash", "bracketright", "asciicircum", "underscore", "grave"};
    static const char* const kBraces[] = {"braceleft", "bar", "braceright", "asciitilde"};
    *shift = false;
    // Lower-case letters and digits are their own keysym names.
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        *name = std::string(1, c);
    } else if (c >= 'A' && c <= 'Z') {
        *name = std::string(1, char(c - 'A' + 'a'));
        *shift = true;
    } else if (c >= ' ' && c <= '/') {
        *name = kNames[c - ' '];
        *shift = std::string("!\"#$%&()*+").find(c) != std::string::npos;
    } else if (c >= ':' && c <= '@') {
        *name = kMore[c - ':'];
        *shift = c != ';' && c != '=';
    } else if (c >= '[' && c <= '`') {
        *name = kBrackets[c - '['];
        *shift = c == '^' || c == '_';
    } else if (c >= '{' && c <= '~') {
        *name = kBraces[c - '{'];
        *shift = true;
    } else {
        // Control characters, such as newline and tab, and bytes outside ASCII have no key here.
        return false;
    }
    // Shifted symbols are typed as their unshifted key with Shift held.
    static const std::pair<char, const char*> kUnshifted[] = {
        {'!', "1"}, {'@', "2"}, {'#', "3"}, {'$', "4"}, {'%', "5"}, {'^', "6"}, {'&', "7"}, {'*', "8"},
        {'(', "9"}, {')', "0"}, {'_', "minus"}, {'+', "equal"}, {'{', "bracketleft"}, {'}', "bracketright"},
        {'|', "backslash"}, {':', "semicolon"}, {'"', "apostrophe"}, {'<', "comma"}, {'>', "period"},
        {'?', "slash"}, {'~', "grave"}};
    // Overrides the name found above: '!' is first "exclam" and becomes "1" with Shift. Characters
    // not in the table, such as ',' or '=', keep their name and plain state.
    for (const auto& [shifted, key] : kUnshifted) {
        if (c == shifted) {
            *name = key;
            *shift = true;
        }
    }
    return true;
}

}  // namespace

bool XClickButtonAt(const std::string& display, int x, int y, int button, int count)
{
    return WithDisplay(display, [&](XCalls& x11) {
        // Screen -1 means the one the pointer is on, and the coordinates count from its root
        // window's corner.
        x11.motion(x11.d, -1, x, y, 0);
        x11.Settle();
        // A count of 2 sends press, release, press, release with at least 10 ms after each step; a
        // count of 0 just moves the pointer.
        for (int i = 0; i < count; ++i) {
            x11.button(x11.d, unsigned(button), True, 0);
            x11.Settle(10);
            x11.button(x11.d, unsigned(button), False, 0);
            x11.Settle(10);
        }
        return true;
    });
}

bool XClickAt(const std::string& display, int x, int y)
{
    return XClickButtonAt(display, x, y, 1);
}

bool XMovePointer(const std::string& display, int x, int y)
{
    return WithDisplay(display, [&](XCalls& x11) {
        // Needs no Settle, because WithDisplay syncs before it closes the connection.
        x11.motion(x11.d, -1, x, y, 0);
        return true;
    });
}

bool XDrag(const std::string& display, int x1, int y1, int x2, int y2)
{
    return WithDisplay(display, [&](XCalls& x11) {
        x11.motion(x11.d, -1, x1, y1, 0);
        x11.Settle();
        x11.button(x11.d, 1, True, 0);
        x11.Settle(30);
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i) {
            // Multiplying before dividing keeps rounding errors from adding up and makes the last
            // step land exactly on the target. From 0 to 100 the steps are 8, 16, 25 and so on up
            // to 100.
            x11.motion(x11.d, -1, x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps, 0);
            x11.Settle();
        }
        x11.button(x11.d, 1, False, 0);
        return true;
    });
}

bool XPressKey(const std::string& display, const char* keysym)
{
    std::vector<std::string> names;
    std::string chord = keysym;
    // Splits the chord at its plus signs: "Control_L+a" has one at 9, giving "Control_L", and the
    // search from 11 finds no other, so the rest, "a", is the last name.
    for (size_t start = 0;;) {
        // A lone "+" names the plus key.
        const size_t plus = chord.find('+', start + 1);
        names.push_back(chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    return WithDisplay(display, [&](XCalls& x11) {
        // The names are all resolved before the first press, so an unknown one fails without
        // leaving a key held down.
        std::vector<KeyCode> codes;
        for (const std::string& name : names) {
            const KeyCode k = x11.Key(name);
            if (k == 0)
                return false;
            codes.push_back(k);
        }
        for (KeyCode k : codes) {
            x11.key(x11.d, k, True, 0);
            x11.Settle(10);
        }
        // Released in reverse order, so modifiers named first stay down until the keys after them
        // are up.
        for (auto k = codes.rbegin(); k != codes.rend(); ++k) {
            x11.key(x11.d, *k, False, 0);
            x11.Settle(10);
        }
        return true;
    });
}

bool XTypeKeysyms(const std::string& display, const std::vector<std::string>& names)
{
    return WithDisplay(display, [&](XCalls& x11) {
        if (!x11.keycodes || !x11.getMapping || !x11.changeMapping || !x11.release)
            return false;
        for (const std::string& name : names) {
            const KeySym wanted = x11.symbol(name.c_str());
            if (wanted == NoSymbol)
                return false;
            // The mapping is read afresh for each name, so a symbol bound to a spare key in an
            // earlier round is found there.
            int low = 0, high = 0, per = 0;
            x11.keycodes(x11.d, &low, &high);
            KeySym* map = x11.getMapping(x11.d, KeyCode(low), high - low + 1, &per);
            if (!map || per < 1)
                return false;
            // The key and level that give the symbol, or else the highest key that gives nothing.
            int key = 0, spare = 0;
            bool shift = false;
            for (int k = low; k <= high && key == 0; ++k) {
                // The map holds per symbols for each keycode, starting at low. With low 8 and per
                // 7, keycode 10 starts at index 14.
                const KeySym* syms = map + std::ptrdiff_t(k - low) * per;
                bool empty = true;
                for (int level = 0; level < per; ++level) {
                    empty = empty && syms[level] == NoSymbol;
                    // Level 0 is the plain key and level 1 the key with Shift. Higher levels need
                    // modifiers that Tap does not press, so a symbol found just there counts as
                    // not found.
                    if (syms[level] == wanted && level < 2 && key == 0) {
                        key = k;
                        shift = level == 1;
                    }
                }
                if (empty)
                    spare = k;
            }
            // Freed before the branches below, which need nothing but key, shift and spare.
            x11.release(map);
            if (key == 0) {
                if (spare == 0)
                    return false;
                // Bound to both levels, so that the symbol comes out with or without Shift. The
                // change is made in the server's keyboard mapping, not just for this connection.
                KeySym both[2] = {wanted, wanted};
                x11.changeMapping(x11.d, spare, 2, both, 1);
                // Gives the server and the receiving program time to take in the new mapping
                // before the key arrives.
                x11.Settle();
                key = spare;
            }
            if (!x11.Tap(unsigned(key), shift))
                return false;
        }
        return true;
    });
}

bool XTypeText(const std::string& display, const std::string& text)
{
    return WithDisplay(display, [&](XCalls& x11) {
        // Stops at the first character that cannot be typed; those before it have been sent by
        // then.
        for (char c : text) {
            std::string name;
            bool shift = false;
            if (!CharacterKey(c, &name, &shift))
                return false;
            const KeyCode k = x11.Key(name);
            if (k == 0 || !x11.Tap(k, shift))
                return false;
        }
        return true;
    });
}

#else

// Without the Xlib header the same functions still exist, so callers build unchanged and learn
// from false that nothing was sent.
bool XClickAt(const std::string&, int, int)
{
    return false;
}
bool XClickButtonAt(const std::string&, int, int, int, int)
{
    return false;
}
bool XMovePointer(const std::string&, int, int)
{
    return false;
}
bool XDrag(const std::string&, int, int, int, int)
{
    return false;
}
bool XPressKey(const std::string&, const char*)
{
    return false;
}
bool XTypeText(const std::string&, const std::string&)
{
    return false;
}
bool XTypeKeysyms(const std::string&, const std::vector<std::string>&)
{
    return false;
}

#endif

// The changes the scheme editor makes to a working copy, kept apart from its
// pages so that every rule holds however a change is asked for: the editor
// never makes a scheme that the loader would refuse (too many items, names
// that clash, a body beyond the reader's size cap).
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <cstdint>

class AlphaImage;
class CScheme;
class CSchemeHotspot;
class CSchemeItem;

namespace SchemeEdits {

// Items one new drawable of each kind takes: a hot spot brings three images and an action.
enum Kind { Image, Fadebox, Hotspot };
int ItemsFor(Kind kind);
// Whether the item table and the draw order have room for one more of the kind.
bool HasRoomFor(const CScheme& scheme, Kind kind);

// A name of no item: prefix + the time in seconds and the tick count, bumped
// until neither it nor (for a hot spot) its N, O, D and A names are taken.
CString NewItemName(const CScheme& scheme, const char* prefix, bool withHotspotParts);

// Appends a default item of the kind and puts it (only the hot spot, for a
// hot spot) at the end of the draw order. The draw-order position, or -1
// when there is no room (nothing changes then).
int AddDrawable(CScheme& scheme, Kind kind);

// Takes a draw-order position out and deletes what it named: for a hot spot,
// its action, its state images and itself. An item that something else still
// uses (the draw order, another hot spot) stays.
void DeleteDrawOrderEntry(CScheme& scheme, int position);

// Gives the hot spot a new empty action of the kind (a command, else a URL),
// named after it with "A", in place of its old one (deleted unless another
// hot spot uses it). The new action's name, or empty when there is no room.
CString ReplaceAction(CScheme& scheme, CSchemeHotspot& hotspot, bool command);

// The bytes the scheme's entries take unpacked in its file.
std::uint64_t BodySize(const CScheme& scheme);
// Whether the scheme, grown by `more` bytes of entries, still loads.
bool FitsSizeCap(const CScheme& scheme, std::uint64_t more);
// Body bytes an image entry of that picture takes.
std::uint64_t ImageEntrySize(int width, int height);

// Puts a picture into the image item at index; false (and a message in
// *problem) when the scheme would grow past the size cap.
bool SetPicture(CScheme& scheme, int index, const AlphaImage& picture, CString* problem);
// Appends a sound made from a .wav file, named after the file (cut to the
// name field). False with the reason in *problem: the file cannot be read,
// is no sound the player can play, or the scheme would grow past the size cap.
bool AddSound(CScheme& scheme, const CString& path, CString* problem);

// The message for a picture or sound that would pass the size cap.
extern const char* const kTooLarge;

}  // namespace SchemeEdits

/*
 * Carries out a small set of text commands for MIDI tunes. A command is split into words and its
 * verb picks Open, which checks the file and gets a tune from the audio device, or OnTune, which
 * finds an open tune by its lower-case alias. Both work on one map under one lock. A failure goes
 * through Fail, which keeps the code and a reason for the calling thread, and mciGetErrorString
 * adds that reason when it is asked about the same code.
 */
#include "media/Mci.h"

#include "base/Cp1252.h"
#include "base/Path.h"
#include "media/AudioDevice.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_lock;
std::map<std::string, std::unique_ptr<MidiTune>> g_tunes;  // by lower-case alias

thread_local MCIERROR t_lastError = 0;
thread_local std::string t_reason;

MCIERROR Fail(MCIERROR error, std::string reason = "")
{
    t_lastError = error;
    t_reason = std::move(reason);
    return error;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = Cp1252ToLower(c);
    return text;
}

// Words separated by blanks; a word in double quotes may hold blanks.
std::vector<std::string> Split(const char* command)
{
    std::vector<std::string> words;
    for (const char* p = command; *p;) {
        if (*p == ' ' || *p == '\t') {
            ++p;
        } else if (*p == '"') {
            // A quote that is never closed takes the rest of the command as one word.
            const char* end = std::strchr(p + 1, '"');
            words.emplace_back(p + 1, end ? end : p + std::strlen(p));
            p = end ? end + 1 : p + std::strlen(p);
        } else {
            const char* end = p + std::strcspn(p, " \t");
            words.emplace_back(p, end);
            p = end;
        }
    }
    return words;
}

bool IsOpenKeyword(const std::string& word)
{
    const std::string w = Lower(word);
    return w == "type" || w == "alias" || w == "wait";
}

// For "open my song.mid alias Tune" the element is "my song.mid" and the alias "tune"; without an
// alias the lower-cased file name serves.
MCIERROR Open(const std::vector<std::string>& words)
{
    // An unquoted file name may hold blanks: it runs up to the first keyword.
    std::size_t i = 1;
    std::string element;
    // The first word after open is taken even if it is a keyword, so a file may be called "wait".
    // Split words are joined again by one blank.
    for (; i < words.size() && !(i > 1 && IsOpenKeyword(words[i])); ++i)
        element += (element.empty() ? "" : " ") + words[i];
    if (element.empty()) return Fail(MCIERR_MISSING_PARAMETER, "open needs a file");
    std::string alias = element;
    for (; i < words.size(); ++i) {
        const std::string word = Lower(words[i]);
        if (word == "wait") continue;
        if (i + 1 >= words.size()) return Fail(MCIERR_MISSING_PARAMETER, word + " needs a value");
        if (word == "alias")
            alias = words[++i];
        else if (word == "type" && Lower(words[++i]) != "sequencer")
            return Fail(MCIERR_UNSUPPORTED_DEVICE, "device type " + words[i]);
        else if (word != "type")
            return Fail(MCIERR_UNRECOGNIZED_KEYWORD, words[i]);
    }
    alias = Lower(alias);

    // Held from the duplicate test to the insertion, so two threads cannot open the same alias at
    // once.
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_tunes.count(alias)) return Fail(MCIERR_DUPLICATE_ALIAS, alias);
    const CString path = MapPath(element.c_str());
    struct stat st;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    // The status is read from the open file, so it belongs to what is read next; a directory,
    // which fopen may open for reading, is refused here.
    if (!file || fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode))
        return Fail(MCIERR_FILE_NOT_FOUND, element);
    char magic[4] = {};
    if (std::fread(magic, 1, 4, file.get()) != 4 || std::memcmp(magic, "MThd", 4) != 0)
        return Fail(MCIERR_INVALID_FILE, element + " is not a MIDI file");
    std::string why;
    std::unique_ptr<MidiTune> tune =
        GetAudioDevice().OpenMidi(MidiFile{element, path.str(), std::size_t(st.st_size)}, why);
    if (!tune) return Fail(MCIERR_NO_DEVICE, why);
    g_tunes.emplace(alias, std::move(tune));
    return 0;
}

// play, stop, seek and close name an open tune; "close all" closes every one.
MCIERROR OnTune(const std::string& verb, const std::vector<std::string>& words)
{
    if (words.size() < 2) return Fail(MCIERR_MISSING_PARAMETER, verb + " needs a device");
    const std::string alias = Lower(words[1]);
    std::vector<std::string> options;
    // For play, wait is kept and so refused below as an unknown word; the other verbs drop it.
    for (std::size_t i = 2; i < words.size(); ++i)
        if (Lower(words[i]) != "wait" || verb == "play") options.push_back(Lower(words[i]));
    // Only exactly "to start" is accepted as a target, because a tune cannot begin elsewhere.
    if (verb == "seek" && options == std::vector<std::string>{"to", "start"}) options.clear();
    if (!options.empty()) return Fail(MCIERR_UNRECOGNIZED_KEYWORD, options.front());

    std::lock_guard<std::mutex> guard(g_lock);
    if (verb == "close" && alias == "all") {
        g_tunes.clear();
        return 0;
    }
    auto found = g_tunes.find(alias);
    if (found == g_tunes.end()) return Fail(MCIERR_INVALID_DEVICE_NAME, words[1]);
    MidiTune& tune = *found->second;
    if (verb == "play") {
        std::string why;
        if (!tune.Play(why)) return Fail(MCIERR_DEVICE_FAILED, why);
    } else if (verb == "stop" || verb == "seek") {
        tune.Stop();  // a tune always plays from its start
    } else {
        // Erasing destroys the tune, which also stops it.
        g_tunes.erase(found);
    }
    return 0;
}

const char* ErrorText(MCIERROR error)
{
    switch (error) {
    case MCIERR_UNRECOGNIZED_COMMAND: return "The command is not known.";
    case MCIERR_UNRECOGNIZED_KEYWORD: return "The command has a word that is not known there.";
    case MCIERR_MISSING_PARAMETER: return "The command lacks a parameter.";
    case MCIERR_INVALID_DEVICE_NAME: return "No device is open under that name.";
    case MCIERR_DUPLICATE_ALIAS: return "A device is already open under that name.";
    case MCIERR_UNSUPPORTED_DEVICE: return "Only MIDI files are played (type sequencer).";
    case MCIERR_FILE_NOT_FOUND: return "The file could not be found.";
    case MCIERR_INVALID_FILE: return "The file is not a MIDI file.";
    case MCIERR_NO_DEVICE: return "There is no MIDI output device.";
    case MCIERR_DEVICE_FAILED: return "The device could not play the tune.";
    }
    return nullptr;
}

}  // namespace

MCIERROR mciSendString(LPCTSTR command, LPTSTR returnText, UINT returnLength, HWND)
{
    // Emptied before anything can fail; no command here returns text.
    if (returnText && returnLength) returnText[0] = '\0';
    const std::vector<std::string> words = Split(command ? command : "");
    if (words.empty()) return Fail(MCIERR_UNRECOGNIZED_COMMAND);
    const std::string verb = Lower(words[0]);
    if (verb == "open") return Open(words);
    if (verb == "play" || verb == "stop" || verb == "seek" || verb == "close") return OnTune(verb, words);
    return Fail(MCIERR_UNRECOGNIZED_COMMAND, words[0]);
}

BOOL mciGetErrorString(MCIERROR error, LPTSTR text, UINT length)
{
    const char* base = ErrorText(error);
    if (!base || !text || !length) return FALSE;
    std::string full = base;
    // The reason belongs to this thread's latest failure and is added only if the codes match; a
    // success in between does not clear it.
    if (error == t_lastError && !t_reason.empty()) full += " (" + t_reason + ")";
    // Cuts the text to fit length, ending zero included.
    std::snprintf(text, length, "%s", full.c_str());
    return TRUE;
}

// SelectAudioDevice calls this before it deletes the device, so no open tune in the map outlives
// the device that made it. It does so before taking the device lock, which keeps the lock order
// the same as in Open.
void CloseAllTunes()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_tunes.clear();
}

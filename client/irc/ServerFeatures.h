// What the server tells of itself in its 005 replies and the client needs: the signs it puts
// before a member's name in a NAMES reply (PREFIX) and the longest nickname it takes (NICKLEN).
// They belong to one connection: until the server says otherwise, and again once the
// connection has ended, the usual values hold.
#pragma once

#include "base/String.h"

#include <string>

class C_imServerNumeric;

class ServerFeatures {
public:
    // The member modes and their signs that most servers use.
    static constexpr const char* DefaultModes = "qaohv";
    static constexpr const char* DefaultSigns = "~&@%+";
    // The nickname length of the first IRC servers, which every server takes.
    static constexpr int DefaultNickLength = 9;

    // A name of a NAMES reply, its status signs taken off.
    struct Member {
        CString nick;
        bool op = false;      // founder (q), protected (a) or operator (o)
        bool halfop = false;  // h
        bool voice = false;   // v
    };

    ServerFeatures() { Reset(); }

    // Back to the usual values: the connection has ended.
    void Reset();
    // One 005 reply; a token that is not understood, or out of range, is passed over.
    void Read(const C_imServerNumeric& reply);
    void ReadToken(const CString& token);

    int NickLength() const { return m_nickLength; }
    const std::string& Signs() const { return m_signs; }

    // Takes every status sign of the server off the front of a name ("@%+carol" with the
    // multi-prefix extension) and tells which statuses they give.
    Member SplitName(const CString& name) const;

private:
    std::string m_modes;
    std::string m_signs;
    int m_nickLength = DefaultNickLength;
};

// The features of the server connection (one at a time).
extern ServerFeatures g_serverFeatures;

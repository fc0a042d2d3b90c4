/*
 * Converts between registry trees and the text form of .reg files. Parse cuts the text into lines
 * and feeds them to a Parser, which keeps the current key between lines, adds values to it and
 * collects errors with line numbers instead of stopping at the first. Format walks a tree and
 * writes each key followed by its values and then its subkeys. The reading and writing helpers
 * mirror each other, so a change to quoting, hex data or type prefixes on one side needs its
 * counterpart on the other.
 */
#include "base/RegistryFile.h"

#include "base/Registry.h"

#include <cstdio>

// Format writes this line first, and Parser compares the first non-blank line with it exactly,
// case included.
const char* const RegistryFile::Header = "Windows Registry Editor Version 5.00";

namespace {

// The position in this table is the root number used by RootName, RootFromName and Result::roots,
// so the order matters. RootFromName compares folded text with these names, so they must be
// spelled in the form that RegistryKey::Fold produces.
const char* const kRootNames[RegistryFile::RootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                          "HKEY_LOCAL_MACHINE"};

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Reads a quoted string starting at line[pos] == '"'; pos ends after the closing quote.
bool ReadQuoted(std::string_view line, std::size_t& pos, std::string& out, std::string& error)
{
    // Characters are appended to out, so callers pass an empty string. The text a\\b in quotes
    // yields a\b; a backslash before any character other than a backslash or quote is an error, as
    // is one at the end of the line.
    ++pos;
    while (pos < line.size()) {
        char ch = line[pos++];
        if (ch == '"') return true;
        if (ch == '\\') {
            if (pos >= line.size() || (line[pos] != '\\' && line[pos] != '"')) {
                error = "a backslash in quotes must be followed by \\ or \"";
                return false;
            }
            ch = line[pos++];
        }
        out += ch;
    }
    error = "missing closing quote";
    return false;
}

// Comma-separated pairs of hex digits ("01,ff"); empty text is no bytes.
bool ReadHexBytes(std::string_view text, std::vector<BYTE>& out, std::string& error)
{
    if (text.empty()) return true;
    // n bytes take 3n - 1 characters, hence the formula: "01,ff" has 5 characters and (5 + 1) / 3
    // = 2 bytes. Checking this first refuses oversized data before memory is reserved.
    if ((text.size() + 1) / 3 > RegistryFile::MaxDataSize) {
        error = "value data too large";
        return false;
    }
    out.reserve((text.size() + 1) / 3);
    // Each round takes one pair and its comma. For "01,ff", pos 0 gives 1 and finds the comma,
    // then pos 3 gives 255 and ends exactly at the text's end.
    for (std::size_t pos = 0;; pos += 3) {
        int high = pos + 1 < text.size() ? HexDigit(text[pos]) : -1;
        int low = high >= 0 ? HexDigit(text[pos + 1]) : -1;
        if (low < 0) {
            error = "hex data must be pairs of hex digits separated by commas";
            return false;
        }
        out.push_back(BYTE(high * 16 + low));
        if (pos + 2 == text.size()) return true;
        // The return above guarantees that text[pos + 2] exists. The second test refuses a
        // trailing comma, as in "01,".
        if (text[pos + 2] != ',' || pos + 3 == text.size()) {
            error = "hex data must be pairs of hex digits separated by commas";
            return false;
        }
    }
}

// Up to eight hex digits and nothing else.
bool ReadHexNumber(std::string_view text, DWORD& out)
{
    // Eight digits fill exactly 32 bits, so the limit keeps the sum below from overflowing. "1f"
    // gives 1 * 16 + 15 = 31.
    if (text.empty() || text.size() > 8) return false;
    out = 0;
    for (char ch : text) {
        int digit = HexDigit(ch);
        if (digit < 0) return false;
        out = out * 16 + DWORD(digit);
    }
    return true;
}

// Handles one line at a time and builds the trees directly in the caller's Result. It holds
// references to the options and the result, so both must outlive it. A bad line is recorded and
// skipped, and the keys and values read before it stay.
class Parser {
public:
    Parser(const RegistryFile::Options& options, RegistryFile::Result& result) : m_options(options), m_result(result)
    {
        // Every root gets a tree at once, so KeyLine can rely on it and a text without keys still
        // yields empty roots.
        for (int root = 0; root < RegistryFile::RootCount; ++root)
            m_result.roots[root] = std::make_shared<RegistryKey>(RegistryFile::RootName(root));
    }

    bool SawFirstLine() const { return m_sawFirstLine; }

    // Returns false when the text ends here (a "!" line with stopAtBang).
    bool Line(int number, std::string_view line)
    {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        // Blank lines are skipped before the header check, so they may precede the header. Leading
        // blanks are not stripped: an indented line ends up as unrecognised.
        if (line.empty()) return true;
        if (!m_sawFirstLine) {
            m_sawFirstLine = true;
            if (line == RegistryFile::Header || (!m_options.requireHeader && line == "REGEDIT4")) return true;
            // After this error the line is still handled as an ordinary one, so a key on the first
            // line is not lost. When no header is required, a first line that is none simply falls
            // through too.
            if (m_options.requireHeader) Fail(number, std::string("missing header line \"") + RegistryFile::Header + "\"");
        }
        std::string error;
        switch (line[0]) {
        case ';':
            return true;
        case '!':
            // Without bangLines the break leads to the "unrecognised line" error below.
            if (!m_options.bangLines) break;
            return !m_options.stopAtBang;
        case '[':
            if (!KeyLine(line, error)) {
                // Forgetting the current key keeps the values that follow a bad key line from
                // landing in the key before it; each of them is reported as outside a valid key
                // instead.
                m_current.reset();
                Fail(number, error);
            }
            return true;
        case '"':
        case '@':
            if (!ValueLine(line, error)) Fail(number, error);
            return true;
        }
        Fail(number, "unrecognised line");
        return true;
    }

private:
    void Fail(int number, std::string reason) { m_result.errors.push_back({number, std::move(reason)}); }

    bool KeyLine(std::string_view line, std::string& error)
    {
        // A lone "[" fails here as well, so the line has at least two characters when the brackets
        // are cut off below.
        if (line.back() != ']') {
            error = "key line must end with ]";
            return false;
        }
        std::string_view path = line.substr(1, line.size() - 2);
        if (StartsWith(path, "-")) {
            error = "deleting keys is not supported";
            return false;
        }
        // Without a backslash, slash is npos and substr takes the whole path: the line names the
        // root itself and the loop below is skipped.
        std::size_t slash = path.find('\\');
        int root = RegistryFile::RootFromName(path.substr(0, slash));
        if (root < 0) {
            error = "unknown root key \"" + std::string(path.substr(0, slash)) + "\"";
            return false;
        }
        if (m_options.onlyRoot >= 0 && root != m_options.onlyRoot) {
            error = "key belongs to another root";
            return false;
        }
        std::vector<std::string_view> names;
        // Each round drops the part up to the last backslash found and takes the next name.
        // HKEY_CURRENT_USER\Software\Tools gives "Software", then "Tools". A doubled or trailing
        // backslash gives an empty name, which IsValidKeyName refuses.
        while (slash != std::string_view::npos) {
            path.remove_prefix(slash + 1);
            slash = path.find('\\');
            names.push_back(path.substr(0, slash));
            if (!RegistryFile::IsValidKeyName(names.back())) {
                error = "bad key name \"" + std::string(names.back()) + "\"";
                return false;
            }
            if (names.size() > RegistryFile::MaxDepth) {
                error = "keys nested too deeply";
                return false;
            }
        }
        // Keys are added after the whole path has passed its checks, so a bad line leaves no
        // partial branch in the tree.
        std::shared_ptr<RegistryKey> key = m_result.roots[root];
        for (std::string_view name : names) key = key->AddSubKey(name);
        m_current = key;
        return true;
    }

    bool ValueLine(std::string_view line, std::string& error)
    {
        if (!m_current) {
            error = "value outside a valid key";
            return false;
        }
        std::string name;
        // For "@" the name stays empty, meaning the unnamed value, and pos 1 is where the equals
        // sign must be. For a quoted name, ReadQuoted moves pos just past the closing quote.
        std::size_t pos = 1;
        if (line[0] == '"') {
            pos = 0;
            if (!ReadQuoted(line, pos, name, error)) return false;
        }
        if (!RegistryFile::IsValidValueName(name)) {
            error = "bad value name";
            return false;
        }
        if (pos >= line.size() || line[pos] != '=') {
            error = "expected = after the value name";
            return false;
        }
        std::string_view data = line.substr(pos + 1);
        DWORD type = 0;
        std::vector<BYTE> bytes;
        if (StartsWith(data, "\"")) {
            std::string text;
            std::size_t end = 0;
            if (!ReadQuoted(data, end, text, error)) return false;
            if (end != data.size()) {
                error = "text after the closing quote";
                return false;
            }
            // The test is >= because the terminating zero added below takes one more byte.
            if (text.size() >= RegistryFile::MaxDataSize) {
                error = "value data too large";
                return false;
            }
            type = REG_SZ;
            bytes.assign(text.begin(), text.end());
            bytes.push_back(0);
        } else if (StartsWith(data, "dword:")) {
            DWORD number;
            if (!ReadHexNumber(data.substr(6), number)) {
                error = "dword: must be followed by up to eight hex digits";
                return false;
            }
            type = REG_DWORD;
            // The lowest byte comes first whatever the machine's byte order: dword:000000ff
            // becomes ff 00 00 00. AppendValue reassembles the number in the same order.
            bytes = {BYTE(number), BYTE(number >> 8), BYTE(number >> 16), BYTE(number >> 24)};
        } else if (StartsWith(data, "hex:")) {
            type = REG_BINARY;
            if (!ReadHexBytes(data.substr(4), bytes, error)) return false;
        } else if (StartsWith(data, "hex(")) {
            std::size_t close = data.find("):");
            // The digits start after the 4 characters of "hex(", so hex(2): gives type 2. Type
            // numbers without a name of their own are accepted as well.
            if (close == std::string_view::npos || !ReadHexNumber(data.substr(4, close - 4), type)) {
                error = "hex( must be followed by a hex type number and ):";
                return false;
            }
            if (!ReadHexBytes(data.substr(close + 2), bytes, error)) return false;
        } else {
            error = "value data must be quoted text, dword: or hex:";
            return false;
        }
        m_current->SetValue(name, type, std::move(bytes));
        return true;
    }

    const RegistryFile::Options& m_options;
    RegistryFile::Result& m_result;
    // The key that receives the next values; null before the first key line and after a bad one.
    std::shared_ptr<RegistryKey> m_current;
    bool m_sawFirstLine = false;
};

// Escapes exactly the two characters that ReadQuoted expects after a backslash. Line breaks are
// not escaped, so the text must hold none.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char ch : text) {
        if (ch == '\\' || ch == '"') out += '\\';
        out += ch;
    }
    out += '"';
}

void AppendHex(std::string& out, const std::vector<BYTE>& data)
{
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i) out += ',';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
}

// A string goes in quotes when it is text plus its one terminating zero and
// holds no line break.
bool QuotableString(const std::vector<BYTE>& data)
{
    if (data.empty() || data.back() != 0) return false;
    // The zero at the end is left out of the check. A single zero byte therefore passes and is
    // written as "", while an inner zero or a line break sends the value to the hex form.
    for (std::size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0 || data[i] == '\r' || data[i] == '\n') return false;
    return true;
}

// Picks the readable form when it can restore the exact bytes, otherwise hex with the type number.
// The string "a", line feed, zero is written as hex(1):61,0a,00, and a REG_DWORD that is not 4
// bytes long as hex(4): and its bytes.
void AppendValue(std::string& out, const RegistryValue& value)
{
    if (value.name.empty())
        out += '@';
    else
        AppendQuoted(out, value.name);
    out += '=';
    char buffer[32];
    if (value.type == REG_SZ && QuotableString(value.data)) {
        AppendQuoted(out, std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        DWORD number = DWORD(value.data[0]) | DWORD(value.data[1]) << 8 | DWORD(value.data[2]) << 16 |
                       DWORD(value.data[3]) << 24;
        std::snprintf(buffer, sizeof buffer, "dword:%08x", unsigned(number));
        out += buffer;
    } else {
        if (value.type == REG_BINARY)
            out += "hex:";
        else {
            std::snprintf(buffer, sizeof buffer, "hex(%x):", unsigned(value.type));
            out += buffer;
        }
        AppendHex(out, value.data);
    }
    out += '\n';
}

void AppendKey(std::string& out, std::string& path, const RegistryKey& key, bool isRoot)
{
    // A root without values needs no line of its own. Other keys are written even when empty, or
    // they would be missing after the next Parse.
    if (!isRoot || !key.Values().empty()) {
        out += "\n[" + path + "]\n";
        for (const RegistryValue& value : key.Values()) AppendValue(out, value);
    }
    for (const auto& sub : key.SubKeys()) {
        // One path string is shared by the whole recursion: it is extended for each subkey and cut
        // back to its old length afterwards, so siblings start from the same parent path.
        std::size_t length = path.size();
        path += '\\';
        path += sub->Name();
        AppendKey(out, path, *sub, false);
        path.resize(length);
    }
}

}  // namespace

const char* RegistryFile::RootName(int root) { return root >= 0 && root < RootCount ? kRootNames[root] : ""; }

// Folding makes the match independent of case. Gives -1 for an unknown name, which KeyLine reports
// as an error.
int RegistryFile::RootFromName(std::string_view name)
{
    std::string folded = RegistryKey::Fold(name);
    for (int root = 0; root < RootCount; ++root)
        if (folded == kRootNames[root]) return root;
    return -1;
}

// A backslash separates levels in a path and a line break would end the key line, so neither can
// be part of a name.
bool RegistryFile::IsValidKeyName(std::string_view name)
{
    if (name.empty() || name.size() > MaxKeyNameLength) return false;
    for (char ch : name)
        if (ch == '\\' || ch == '\0' || ch == '\r' || ch == '\n') return false;
    return true;
}

// Unlike a key name, a value name may be empty, which is the unnamed value, and may hold
// backslashes, since quoting escapes them.
bool RegistryFile::IsValidValueName(std::string_view name)
{
    if (name.size() > MaxValueNameLength) return false;
    for (char ch : name)
        if (ch == '\0' || ch == '\r' || ch == '\n') return false;
    return true;
}

RegistryFile::Result RegistryFile::Parse(std::string_view text, const Options& options)
{
    Result result;
    Parser parser(options, result);
    int number = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (!parser.Line(number, text.substr(start, end - start))) break;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
        ++number;
    }
    // Reached with no line seen when the text is empty or all its lines are blank; Line reports a
    // missing header just for a line that has content.
    if (options.requireHeader && !parser.SawFirstLine()) result.errors.push_back({1, "empty file"});
    return result;
}

// The result uses bare LF line ends. The path starts as the root's name, and AppendKey extends it
// on the way down.
std::string RegistryFile::Format(int root, const RegistryKey& tree)
{
    std::string out = Header;
    out += '\n';
    std::string path = RootName(root);
    AppendKey(out, path, tree, true);
    return out;
}

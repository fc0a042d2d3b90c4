/*
 * Turns a settings text into registry writes, line by line and with no undo. ImportRegFile loads
 * the file for ImportText, which splits it and gives each line that is not empty to Line. A key
 * line leaves its handle in m_key for the value lines after it, so their order matters. CloseKey
 * flushes and closes that handle at the next key line, at the end of the import and on failure.
 */
#include "RegImport.h"

#include "base/File.h"
#include "base/FileException.h"

namespace {

// Root names must match in full and in capitals; short forms such as "HKCU" give null.
HKEY RootFromName(std::string_view name)
{
    if (name == "HKEY_CURRENT_USER")
        return HKEY_CURRENT_USER;
    if (name == "HKEY_LOCAL_MACHINE")
        return HKEY_LOCAL_MACHINE;
    if (name == "HKEY_CLASSES_ROOT")
        return HKEY_CLASSES_ROOT;
    return nullptr;
}

// The result for other characters is -1, since 0 is a digit's value; callers use it to find the
// end of a number.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Levels one by one, as the path names them; an empty level is no key.
bool PlainPath(const std::string& path)
{
    return !path.empty() && path.front() != '\\' && path.back() != '\\' && path.find("\\\\") == std::string::npos;
}

}  // namespace

// The caller owns the key returned and has to close it.
HKEY RegImport::OpenKeyPath(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    if (!PlainPath(path) || RegOpenKeyEx(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY RegImport::CreateKeyPath(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    // A key that exists is opened with its values kept, so importing over an earlier copy changes
    // just the values named.
    if (!PlainPath(path) || RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                           nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool RegImport::Fail(int number, const std::string& reason)
{
    // The result of the flush is dropped here because an error is already being reported.
    CloseKey();
    m_error = "line " + std::to_string(number) + ": " + reason;
    return false;
}

// Closes the current key after writing it to disk; false when that fails.
bool RegImport::CloseKey()
{
    if (m_key == nullptr)
        return true;
    const bool flushed = RegFlushKey(m_key) == ERROR_SUCCESS;
    RegCloseKey(m_key);
    // Cleared even when the flush failed, so that the Fail that follows finds no key to close
    // twice.
    m_key = nullptr;
    return flushed;
}

bool RegImport::ImportRegFile(const std::string& path, bool stopAtBang)
{
    m_error.clear();
    CFile file;
    CFileException error;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error)) {
        m_error = "cannot open " + path;
        return false;
    }
    std::string text;
    try {
        const ULONGLONG length = file.GetLength();
        // The limit of 16 MB also keeps the length within the UINT that Read takes.
        if (length > (16u << 20)) {
            m_error = path + " is too large for a settings file";
            return false;
        }
        text.resize(std::size_t(length));
        if (file.Read(text.data(), UINT(length)) != length) {
            m_error = "cannot read " + path;
            return false;
        }
    } catch (CFileException* e) {
        e->Delete();
        m_error = "cannot read " + path;
        return false;
    }
    return ImportText(text, stopAtBang);
}

bool RegImport::ImportText(std::string_view text, bool stopAtBang)
{
    m_error.clear();
    int number = 0;
    std::size_t pos = 0;
    bool stop = false;
    while (pos < text.size() && !stop) {
        std::size_t end = text.find_first_of("\r\n", pos);
        // A last line without a line break is a line all the same.
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        ++number;
        // CR and LF together count as one break: in "a\r\nb" the first line ends at 1 and the next
        // starts at 3. Taken singly they would add an empty line and put the numbers in error
        // messages out of step.
        if (text.compare(end, 2, "\r\n") == 0)
            pos = end + 2;
        else
            pos = end + 1;
        // This holds for skipped lines as well, so an overlong remark also ends the import.
        if (line.size() > kMaxLine)
            return Fail(number, "the line is longer than 511 characters");
        // Line looks at the first character, so it must not be given an empty line.
        if (!line.empty() && !Line(line, number, stopAtBang, stop))
            return false;
    }
    // The last key has no key line after it to close it, and an import ended by "!" comes through
    // here too.
    if (!CloseKey()) {
        m_error = "the settings could not be written to disk";
        return false;
    }
    return true;
}

bool RegImport::Line(std::string_view line, int number, bool stopAtBang, bool& stop)
{
    switch (line.front()) {
    case '[': {
        if (!CloseKey())
            return Fail(number, "the settings could not be written to disk");
        // The first "]" ends the key, and what follows it on the line is ignored.
        const std::size_t close = line.find(']');
        if (close == std::string_view::npos)
            return Fail(number, "the key has no closing \"]\"");
        const std::string_view name = line.substr(1, close - 1);
        const std::size_t slash = name.find('\\');
        // Without a backslash the whole name is taken as the root, which gives the message its
        // text; a root alone is then refused. "HKEY_CURRENT_USER\Software\X" splits into the root
        // and "Software\X".
        const HKEY root = RootFromName(name.substr(0, slash));
        if (root == nullptr || slash == std::string_view::npos)
            return Fail(number, "unknown root key \"" + std::string(name.substr(0, slash)) + "\"");
        m_key = CreateKeyPath(root, std::string(name.substr(slash + 1)));
        if (m_key == nullptr)
            return Fail(number, "the key \"" + std::string(name) + "\" cannot be made");
        return true;
    }
    case '"': {
        const std::size_t nameEnd = line.find('"', 1);
        // The length is checked before the character after the name is looked at, as the quotation
        // mark may end the line.
        if (nameEnd == std::string_view::npos || nameEnd + 1 >= line.size() || line[nameEnd + 1] != '=')
            return Fail(number, "a value line needs \"name\"=");
        const std::string name(line.substr(1, nameEnd - 1));
        const std::string_view data = line.substr(nameEnd + 2);
        LONG result = ERROR_SUCCESS;
        if (!data.empty() && data.front() == '"') {
            const std::size_t textEnd = data.find('"', 1);
            if (textEnd == std::string_view::npos)
                return Fail(number, "the text has no closing quotation mark");
            const std::string value(data.substr(1, textEnd - 1));
            if (m_key == nullptr)
                return Fail(number, "a value comes before any key");
            // The size includes the closing zero, as REG_SZ data does.
            result = RegSetValueEx(m_key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   DWORD(value.size() + 1));
        } else if (data.starts_with("dword:")) {
            uint32_t value = 0;
            std::size_t digits = 0;
            // Reading starts after the 6 characters of "dword:" and stops at the first character
            // that is no hex digit, so "dword:1f" gives 1 * 16 + 15 = 31. More than 8 digits push
            // the first ones out of value, but the count then refuses the line.
            for (std::size_t i = 6; i < data.size() && HexDigit(data[i]) >= 0; ++i, ++digits)
                value = value << 4 | uint32_t(HexDigit(data[i]));
            if (digits == 0 || digits > 8)
                return Fail(number, "a dword needs 1 to 8 hexadecimal digits");
            if (m_key == nullptr)
                return Fail(number, "a value comes before any key");
            const DWORD stored = value;
            result = RegSetValueEx(m_key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), 4);
        } else {
            return Fail(number, "a value must be quoted text or dword:");
        }
        if (result != ERROR_SUCCESS)
            return Fail(number, "the value \"" + name + "\" cannot be set");
        return true;
    }
    case '!':
        // When stopAtBang is false the line is merely skipped, and the lines after it are imported
        // too.
        stop = stopAtBang;
        return true;
    default:
        return true;
    }
}

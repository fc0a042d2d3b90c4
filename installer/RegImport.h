// The settings file that the payload delivers ("Kestrin.reg"), written into the registry
// through the registry calls:
//
//   [HKEY_CURRENT_USER\Software\Orvanne\Kestrin\SC Plug-ins]   a key, made where missing
//   "Count"=dword:00000001                                      a 32-bit value (hex)
//   "00000000"="Plug-ins\fractal.so"                            a string, taken as it stands
//   !                                                           ends an import over an earlier copy
//
// Lines end in CR, LF or both; empty lines and lines of any other kind are skipped.
#pragma once

#include "base/Registry.h"
#include "base/Types.h"

#include <string>
#include <string_view>

class RegImport {
public:
    static constexpr std::size_t kMaxLine = 511;

    // Imports the file; stopAtBang ends it, successfully, at the first line starting with "!".
    // False at the first bad line (what came before stays written), with Error() saying which;
    // the keys written are flushed to disk before true is returned.
    bool ImportRegFile(const std::string& path, bool stopAtBang);
    // The same for text already read.
    bool ImportText(std::string_view text, bool stopAtBang);
    const std::string& Error() const { return m_error; }

    // A key below root by its backslash-separated path, opened with full access; null when
    // missing. CreateKeyPath makes the missing levels.
    static HKEY OpenKeyPath(HKEY root, const std::string& path);
    static HKEY CreateKeyPath(HKEY root, const std::string& path);

private:
    bool Line(std::string_view line, int number, bool stopAtBang, bool& stop);
    bool Fail(int number, const std::string& reason);
    bool CloseKey();

    HKEY m_key = nullptr;
    std::string m_error;
};

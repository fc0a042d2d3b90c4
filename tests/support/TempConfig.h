// A fresh, empty config folder for the registry store, removed afterwards.
// While it lives, KESTRIN_CONFIG_DIR points at it and the store starts from
// nothing; afterwards the store is emptied again without writing anything.
#pragma once

#include <string>

class TempConfig {
public:
    TempConfig();
    ~TempConfig();
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    const std::string& Folder() const { return m_folder; }
    // The file that holds HKEY_CURRENT_USER.
    std::string CurrentUserFile() const { return m_folder + "/HKEY_CURRENT_USER.reg"; }

private:
    std::string m_folder;
};

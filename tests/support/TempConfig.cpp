/*
 * Gives a test a uniquely named config folder through KESTRIN_CONFIG_DIR, resetting the registry
 * store at both ends of its life.
 */
#include "support/TempConfig.h"

#include "base/RegistryStore.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TempConfig::TempConfig()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-config-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary config folder");
    m_folder = pattern;
    setenv("KESTRIN_CONFIG_DIR", m_folder.c_str(), 1);
    RegistryStore::ResetForTests();
}

TempConfig::~TempConfig()
{
    // Unwritten changes are dropped, so nothing recreates the folder later.
    RegistryStore::ResetForTests();
    // With an error code, a failed removal is not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}

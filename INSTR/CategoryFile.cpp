#include "INSTR/CategoryFile.h"

#include "Platform/MessageBox.h"

namespace {

constexpr char SaveFailedText[] =
    "The category descriptions could not be saved.\nThe category description file was left as it was.";

} // namespace

int CategoryFile::load(TcategoryMap &store)
{
    const std::string path = categoryFilePath();
    const CategoryFileRead read = readCategories(store, path);
    kept_ = kv::DamagedFileKeeper({path});
    kept_.setLoaded(read == CategoryFileRead::NotRead);
    described_ = describedCategories(store);
    return read == CategoryFileRead::Read ? 0 : -1;
}

bool CategoryFile::changed(const TcategoryMap &store) const
{
    return describedCategories(store) != described_;
}

bool CategoryFile::save(const TcategoryMap &store)
{
    if (!kept_.mayReplace(changed(store)))
        return true;
    if (!kept_.keepBeforeSave() || saveCategories(store, categoryFilePath()) != 0) {
        kept_.saveFailed();
        kv::messageBox(SaveFailedText, "File Error", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
        return false;
    }
    described_ = describedCategories(store);
    return true;
}

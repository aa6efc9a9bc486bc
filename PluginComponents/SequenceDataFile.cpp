#include "PluginComponents/SequenceDataFile.h"

#include "Platform/MessageBox.h"
#include "Platform/UnsavedData.h"

#include <utility>

SequenceDataFile::SequenceDataFile(kv::UnsavedData &unsaved, Texts texts, PathOf path, Access read, Access write)
    : unsaved_(unsaved)
    , texts_(texts)
    , path_(std::move(path))
    , read_(std::move(read))
    , write_(std::move(write))
{
}

std::optional<int> SequenceDataFile::reload()
{
    int code = 0;
    std::string path;
    try {
        path = path_();
        code = read_(path.c_str());
    } catch (...) {
        failed(texts_.readFailed);
        return std::nullopt;
    }
    state_.read(code, path);
    if (code != 0)
        failed(texts_.readFailed);
    return code;
}

bool SequenceDataFile::save()
{
    if (!state_.mayWrite(unsaved_.raised()))
        return true;
    int code = 1;
    try {
        const std::string path = path_();
        if (state_.keepBeforeWrite())
            code = write_(path.c_str());
    } catch (...) {
        code = -1;
    }
    if (code != 0) {
        state_.writeFailed();
        unsaved_.raise();
        failed(texts_.saveFailed);
        return false;
    }
    state_.take();
    unsaved_.lower();
    return true;
}

void SequenceDataFile::failed(const char *text) const
{
    kv::messageBox(text, texts_.caption, kv::MB_OK | kv::MB_ICONSTOP);
}

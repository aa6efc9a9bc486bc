#include "PluginComponents/DataFileState.h"

#include "Platform/DataFileReader.h"

void DataFileState::read(int code, const std::string &path)
{
    if (code == 0)
        state_ = State::Read;
    else if (code == 2 && kv::nothingUnderName(path))
        state_ = State::Missing;
    else
        state_ = State::Unreadable;
    kept_ = kv::DamagedFileKeeper({path});
    kept_.setLoaded(state_ == State::Unreadable);
}

bool DataFileState::mayWrite(bool changed) const
{
    return state_ != State::Unreadable || changed;
}

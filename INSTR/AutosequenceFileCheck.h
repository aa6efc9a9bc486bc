#pragma once
// Whether an autosequence file holds more than the model loaded from it keeps, so that a save of
// the model would throw part of it away: a file that is there but cannot be read (it cannot be
// opened, counts no record, or ends inside a record), one with more records than the model keeps,
// a record with more step words than the model keeps of each, or bytes past its last record (of
// any number: they are counted, not read). A missing file holds nothing. The plug-ins keep such a
// file as it is until the user changes what stands in for it (Platform/DamagedFileKeeper.h).

#include <cstddef>
#include <string>

bool autosequenceFileHoldsMore(const std::string &path, std::size_t keptRecords, std::size_t keptSteps);

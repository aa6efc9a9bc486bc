#pragma once
// Records of a fixed layout read from a fixture file that holds them one after the other.

#include <QFile>
#include <cstring>
#include <vector>

namespace kvshots {

// The whole records in the file; none when it cannot be read.
template <typename Record>
std::vector<Record> fixtureRecords(const QString &fileName)
{
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    std::vector<Record> records(bytes.size() / sizeof(Record));
    if (!records.empty())
        std::memcpy(records.data(), bytes.constData(), records.size() * sizeof(Record));
    return records;
}

} // namespace kvshots

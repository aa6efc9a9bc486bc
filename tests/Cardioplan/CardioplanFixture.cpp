#include "tests/Cardioplan/CardioplanFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <cstring>

namespace cardioplantest {

_ECG_AUTO ecgRecord(const char *title1, const Codes &codes)
{
    _ECG_AUTO r;
    setEcgAutoDefault(&r);
    std::snprintf(r.title1, EcgTitleSize, "%-18s", title1);
    for (std::size_t i = 0; i < codes.size(); ++i)
        r.waveCodes[i] = codes[i];
    return r;
}

std::string ecgFile(const std::vector<_ECG_AUTO> &records, std::uint32_t version)
{
    std::string file(4, '\0');
    for (int i = 0; i < 4; ++i)
        file[std::size_t(i)] = char(version >> (8 * i));
    return file + std::string(reinterpret_cast<const char *>(records.data()), records.size() * sizeof(_ECG_AUTO));
}

std::vector<_ECG_AUTO> sampleRecords()
{
    std::vector<_ECG_AUTO> records(EcgAutoCount, ecgRecord("(unused)", {}));
    records[0] = ecgRecord("DEFIB CHECK", {18, 58, 0});
    records[1] = ecgRecord("ARRHYTHMIAS", {28, 29, 30, 0});
    std::snprintf(records[1].title2, EcgTitleSize, "%-18s", "WARD 4");
    return records;
}

void FrameTest::SetUp()
{
    TempDirTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
    mainWindow = std::make_unique<QWidget>();
    homeFrame = new Tkv480Frame(mainWindow.get());
    hostInfo.homeFrame = homeFrame;
    hostInfo.mainWindow = mainWindow.get();
    hostInfo.commHolder = &holder;
    hostInfo.defaultPort = kvDefaultPort;
    mainWindow->show();
}

void FrameTest::TearDown()
{
    frame.reset();
    mainWindow.reset();
    TempDirTest::TearDown();
}

void FrameTest::installFile(const std::vector<_ECG_AUTO> &records) const
{
    writeFile("Data/ecgas.dat", ecgFile(records));
}

TecgAutoFrame &FrameTest::build()
{
    frame = std::make_unique<TecgAutoFrame>(mainWindow.get(), &hostInfo, &hostPaths);
    frame->show();
    return *frame;
}

std::string FrameTest::table()
{
    return std::string(reinterpret_cast<const char *>(ecgAutos().data()), 528);
}

std::string FrameTest::item(int i) const
{
    return frame->sequenceSelector->itemText(i).toStdString();
}

std::vector<std::string> FrameTest::steps() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < frame->autoSequenceList->count(); ++i)
        texts.push_back(frame->autoSequenceList->item(i)->text().toStdString());
    return texts;
}

Codes FrameTest::codesOf(int sequence, int n) const
{
    Codes codes;
    for (int i = 0; i < n; ++i)
        codes.push_back(ecgAutos()[std::size_t(sequence)].waveCodes[i]);
    return codes;
}

void FrameTest::add(int index, int scale)
{
    frame->scaleButtons->button(scale)->click();
    frame->waveformList->setCurrentRow(index);
    frame->btnAdd->click();
}

void FrameTest::chooseStep(int k)
{
    frame->autoSequenceList->setCurrentRow(k);
}

} // namespace cardioplantest

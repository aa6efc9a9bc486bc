#include "tests/Assetbook/AssetbookFixture.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/AutosequenceSets.h"
#include "INSTR/TautosequenceFile.h"
#include "Platform/AnsiText.h"
#include "Plugins/Assetbook/EquipFiles.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTableView>
#include <cstring>

namespace assetbooktest {

TequipRec record(const std::vector<std::string> &texts, std::uint16_t testProc)
{
    TequipRec r;
    for (std::size_t i = 0; i < texts.size() && i < 7; ++i)
        r.setField(texts[i].c_str(), static_cast<int>(i));
    r.setTestProc(testProc);
    return r;
}

void AssetbookTest::writeList(const std::vector<TequipRec> &records) const
{
    ASSERT_EQ(0, TequipRecToFile(records, static_cast<std::uint32_t>(records.size()), path("Data/eq.dat").c_str(),
                                 path("Data/eqinfo.dat").c_str()));
}

void AssetbookTest::writeTestProcs(const std::map<int, std::string> &titles) const
{
    TEST_PROCEDURE procedures;
    for (const auto &[number, title] : titles) {
        TTestProc &p = procedures[static_cast<std::size_t>(number - 1)];
        std::memset(p.title, ' ', TTestProc::TitleLength);
        std::memcpy(p.title, title.data(), std::min(title.size(), TTestProc::TitleLength));
        p.title[TTestProc::TitleLength] = 0;
    }
    TautosequenceFile file;
    buildTestProcFile(procedures, file);
    ASSERT_EQ(0, file.write(path("Data/testProc.asq")));
}

std::unique_ptr<TAssetbookFrame> AssetbookTest::makeFrame()
{
    return std::make_unique<TAssetbookFrame>(nullptr, &hostInfo, &hostPaths);
}

std::vector<std::string> AssetbookTest::gridRow(const TAssetbookFrame &frame, int row)
{
    std::vector<std::string> cells;
    const QAbstractItemModel *model = frame.tblEqRec->model();
    for (int column = 0; column < model->columnCount(); ++column)
        cells.push_back(kv::toAnsi(model->index(row, column).data().toString()));
    return cells;
}

std::vector<std::string> AssetbookTest::gridColumn(const TAssetbookFrame &frame, int column)
{
    std::vector<std::string> cells;
    const QAbstractItemModel *model = frame.tblEqRec->model();
    for (int row = 0; row < model->rowCount(); ++row)
        cells.push_back(kv::toAnsi(model->index(row, column).data().toString()));
    return cells;
}

std::vector<std::string> AssetbookTest::headers(const TAssetbookFrame &frame)
{
    std::vector<std::string> titles;
    const QAbstractItemModel *model = frame.tblEqRec->model();
    for (int column = 0; column < model->columnCount(); ++column)
        titles.push_back(kv::toAnsi(model->headerData(column, Qt::Horizontal).toString()));
    return titles;
}

} // namespace assetbooktest

#pragma once
// The equipment grid's model: reads the frame's records through its shown-row list on demand, so
// that 18,432 rows cost no widget and no stored cell. Grid row r (1-based under the title row) is
// model row r - 1. With no shown row the model still has one empty row, as the grid always did.

#include "Plugins/Assetbook/TequipRec.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What a grid column shows: 0 to 6 the record's texts, then the frame's own values.
using TfieldDesignator = std::uint16_t;
inline constexpr TfieldDesignator FieldRecordNumber = 997;
inline constexpr TfieldDesignator FieldTestProc = 998;
inline constexpr TfieldDesignator FieldTestProcTitle = 999;

using TestProcTitles = std::map<int, std::string>;

class EquipGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    EquipGridModel(const std::vector<TequipRec> &records, const std::vector<std::uint32_t> &rowIndex,
                   const TestProcTitles &titles, QObject *parent);

    // The columns to show: their designators and titles, in column order. Also re-reads the rows.
    void setColumns(std::vector<TfieldDesignator> fields, std::vector<std::string> titles);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text of a cell as the grid shows it (trimmed), in the records' bytes.
    std::string cellText(int row, int column) const;

private:
    const std::vector<TequipRec> &records_;
    const std::vector<std::uint32_t> &rowIndex_;
    const TestProcTitles &titles_;
    std::vector<TfieldDesignator> fields_;
    std::vector<std::string> titlesOfColumns_;
};

// The title of a test procedure number; empty when it has none.
std::string testProcTitle(const TestProcTitles &titles, int number);

#pragma once
// The equipment grid's model: reads the frame's records through its shown-row list on demand, so
// that 18,432 rows cost no widget and no stored cell. Grid row r (1-based under the title row) is
// model row r - 1. With no shown row the model still has one empty row, as the grid always did.

#include "Plugins/Assetbook/EquipRowOrder.h"
#include "Plugins/Assetbook/TequipRec.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

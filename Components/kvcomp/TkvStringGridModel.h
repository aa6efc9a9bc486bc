#pragma once
// The cell texts of a TkvStringGrid: one header row and any number of data rows, held as plain
// strings in one block, so that a grid of many thousands of rows needs no object per cell.
//
// Rows here are the model's (0 = first data row); the grid turns its own row numbers (0 = header)
// into these.

#include "Platform/Export.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

class KV_EXPORT TkvStringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TkvStringGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Existing texts stay where they are; new cells are empty.
    void setRows(int rows);
    void setColumns(int columns);

    // Out-of-range cells read as empty and are not written.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    // Fills one data row at once; extra texts are ignored, missing ones leave cells empty.
    void setRowTexts(int row, const QStringList &texts);

    QString headerText(int column) const;
    void setHeaderText(int column, const QString &text);

private:
    bool inside(int column, int row) const;

    int rows_ = 0;
    int columns_ = 0;
    std::vector<QString> cells_; // row-major, rows_ x columns_
    std::vector<QString> header_;
};

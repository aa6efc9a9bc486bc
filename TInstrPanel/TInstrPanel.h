#pragma once
// The row of controls on which the user types the parameters of one instruction.
//
// Each op code's definition file lists its parameter fields after two header lines; a panel reads one
// such file and builds one row: per field a left label, an edit box and a right label, or, for op
// code 'A' (a call of another autosequence), a type list and a number list. The panel converts
// between those controls and the 41-character parameter text of an instruction record.

#include "INSTR/TInstr.h"

#include <QFrame>
#include <exception>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

// Why a panel could not be built or could not take a record:
// 0 file cannot be opened; 1 record of another op code; 2 too many values (or a width per field
// below 1); 3 too few values; 4 a character the field's kind forbids; 5 no field-definition line;
// 6 malformed field-definition line; 7 a column has no room for its next control; 8 anything else.
class TInstrPanelError : public std::exception {
public:
    explicit TInstrPanelError(unsigned char code);
    unsigned char code() const { return code_; }
    const char *what() const noexcept override { return message_.c_str(); }

private:
    unsigned char code_;
    std::string message_;
};

// What one edit box accepts and, for numbers, the range GetInstr clamps to.
struct dataInfo {
    enum Kind { Text = 0, Whole = 1, Decimal = 2, Upper = 3 };
    int kind = Text;
    bool ranged = false;
    double minValue = 0;
    double maxValue = 0;
};

class TInstrPanel : public QFrame {
    Q_OBJECT

public:
    // Builds the row from the definition file; throws TInstrPanelError and then leaves nothing behind.
    TInstrPanel(QWidget *owner, const std::string &definitionPath, int top, int left, int fontSize,
                int rowHeight, int width);
    ~TInstrPanel() override;

    char opCode() const { return opCode_; }
    int fieldCount() const { return fieldCount_; }

    // Writes the op code and the 41-character text; the category byte is the caller's.
    void GetInstr(_instructionStruct &record);
    // Fills the controls from the record's text; on failure every edit box is emptied first.
    void SetInstr(const _instructionStruct &record);

    void initAuto();
    void Show();
    void Hide();
    void Enable();
    void Disable();
    void Clear();
    void CleanUp();

    // The controls, for the editor and for tests; null where the panel has none.
    QLineEdit *edit(int field) const;
    QLabel *leftLabel(int field) const;
    QLabel *rightLabel(int field) const;
    const dataInfo *fieldInfo(int field) const;
    QComboBox *typeCombo() const { return typeCombo_; }
    QComboBox *numberCombo() const { return numberCombo_; }
    QFrame *innerPanel() const { return innerPanel_; }

    // The key filter of the edit boxes; sets key to 0 when it must be discarded.
    void calcChar(QObject *sender, char &key);
    bool ValidFloat(char &key, QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(const std::string &definitionPath);
    void CreatePanel();
    void ParseCommands(const std::vector<std::string> &lines);
    void ParseField(const std::string &line, std::string &left, std::string &right, std::string &spec);
    void CreateLeftLabel(const int &field, int &x, std::string &caption, int &widthLeft);
    void CreateRightLabel(const int &field, const int &x, std::string &caption, int &widthLeft);
    void CreateTextBox(const int &field, const int &x, const std::string &spec, const int &widthLeft);
    void InitArrays();
    void MinMax(const std::string &spec, dataInfo *info);
    void ParseAutoField(const std::vector<std::string> &lines);
    void createAutoNumList();
    void comboAutoChange();
    void setAutoInstr(const std::string &text);
    std::string autoInstrText() const;
    std::string fieldsText();
    QLabel *newLabel();
    void placeCaption(QLabel *label, std::string &caption);
    void emptyEdits();
    int fieldIndexOf(const QObject *edit) const;

    QFrame *innerPanel_ = nullptr;
    int rowHeight_ = 0;
    int panelWidth_ = 0;
    int fontSize_ = 0;
    char opCode_ = 0;
    int fieldCount_ = 0;
    std::vector<QLineEdit *> edits_;
    std::vector<QLabel *> leftLabels_;
    std::vector<QLabel *> rightLabels_;
    std::vector<std::unique_ptr<dataInfo>> infos_; // one per edit box, freed with it
    QLabel *typeLabel_ = nullptr;
    QLabel *numberLabel_ = nullptr;
    QComboBox *typeCombo_ = nullptr;
    QComboBox *numberCombo_ = nullptr;
    std::vector<std::string> autoCodes_;
    std::vector<std::string> autoNames_;
    std::vector<std::string> autoCounts_;
};

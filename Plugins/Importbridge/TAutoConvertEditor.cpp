#include "Plugins/Importbridge/TAutoConvertEditor.h"

#include "Platform/AnsiText.h"
#include "Platform/Modal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int ClientWidth = 471;
constexpr int ClientHeight = 132;
constexpr int TypeListWidth = 145;
constexpr int NumberListWidth = 305;
} // namespace

TAutoConvertEditor::TAutoConvertEditor(QWidget *owner, const SequenceCatalogue &catalogue,
                                       _seqConvertStruct *options, int firstIndex, int lastIndex)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint),
      catalogue(catalogue), options(options), firstIndex(firstIndex), lastIndex(lastIndex)
{
    buildForm();
    labelConvertTo->setText(firstIndex == lastIndex
                                ? QString("Convert A%1 to:").arg(firstIndex + 1)
                                : QString("Convert A%1 - A%2 to:").arg(firstIndex + 1).arg(lastIndex + 1));
    fillCBSeqType();
    // The first pass chooses the type, whose numbers are then listed; the second chooses the number.
    selectCurrent();
    fillCBSeqNum();
    selectCurrent();
    connect(cbSeqType, &QComboBox::currentIndexChanged, this, [this] { fillCBSeqNum(); });
}

void TAutoConvertEditor::buildForm()
{
    setObjectName("TAutoConvertEditor");
    setWindowTitle("Sequence Conversion Editor");
    labelConvertTo = new QLabel(this);
    labelConvertTo->setObjectName("labelConvertTo");
    labelSeqType = new QLabel("Sequence Type", this);
    cbSeqType = new QComboBox(this);
    cbSeqType->setObjectName("cbSeqType");
    cbSeqType->setMinimumWidth(TypeListWidth);
    cbSeqType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    labelSeqNum = new QLabel("Sequence", this);
    cbSeqNum = new QComboBox(this);
    cbSeqNum->setObjectName("cbSeqNum");
    cbSeqNum->setMinimumWidth(NumberListWidth);
    cbSeqNum->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");

    auto *lists = new QGridLayout;
    lists->addWidget(labelSeqType, 0, 0);
    lists->addWidget(labelSeqNum, 0, 1);
    lists->addWidget(cbSeqType, 1, 0);
    lists->addWidget(cbSeqNum, 1, 1);
    lists->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelConvertTo);
    layout->addLayout(lists);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(kv::mrCancel); });
    resize(ClientWidth, ClientHeight);
}

void TAutoConvertEditor::fillCBSeqType()
{
    cbSeqType->clear();
    cbSeqType->addItem("Safety");
    cbSeqType->addItem("General Inspection");
    for (const std::string &name : catalogue.testerNames)
        cbSeqType->addItem(kv::fromAnsi(name));
}

void TAutoConvertEditor::fillCBSeqNum()
{
    cbSeqNum->clear();
    const std::vector<std::string> *titles = catalogue.titles(cbSeqType->currentIndex());
    if (!titles) {
        cbSeqNum->setEnabled(false);
        return;
    }
    for (std::size_t i = 0; i < titles->size(); ++i)
        cbSeqNum->addItem(QString::number(i + 1) + ". " + kv::fromAnsi((*titles)[i]));
    cbSeqNum->setCurrentIndex(cbSeqNum->count() > 0 ? 0 : -1);
    cbSeqNum->setEnabled(true);
}

void TAutoConvertEditor::selectCurrent()
{
    const _seqConvertStruct &first = options[firstIndex];
    for (int k = firstIndex + 1; k <= lastIndex; ++k) {
        if (options[k].seqType != first.seqType || options[k].seqNum != first.seqNum) {
            const QSignalBlocker blocker(cbSeqType);
            cbSeqType->setCurrentIndex(-1);
            return;
        }
    }
    const auto select = [](QComboBox *list, std::int32_t index) {
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    };
    {
        const QSignalBlocker blocker(cbSeqType);
        select(cbSeqType, first.seqType);
    }
    select(cbSeqNum, first.seqNum);
}

void TAutoConvertEditor::btnOKClick()
{
    const int type = cbSeqType->currentIndex();
    const int number = cbSeqNum->currentIndex();
    if (type >= 0 && number >= 0) {
        for (int k = firstIndex; k <= lastIndex; ++k) {
            options[k].seqType = type;
            options[k].seqNum = number;
        }
    }
    done(kv::mrOk);
}

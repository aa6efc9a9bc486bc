#pragma once
// The nine standard pages built for real, offscreen, with helpers that reach controls by their names
// and move records through the controllers as the frame does.

#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"
#include "tests/support/TempDirTest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cstring>
#include <memory>
#include <string>

class TRadioGroup;

namespace guardplantest {

class PagesTest : public kvtest::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T> T *control(const std::string &name) const
    {
        T *widget = pages->findChild<T *>(QString::fromStdString(name));
        if (!widget)
            throw std::runtime_error("no control named " + name);
        return widget;
    }
    TRadioGroup *radio(const std::string &name) const;
    QCheckBox *check(const std::string &name) const { return control<QCheckBox>(name); }
    int itemIndex(const std::string &name) const;

    // The page of `standard` stored into a record whose bytes start as 0xA5.
    _SAFETY_AUTO store(int standard) const;
    // The record shown on its page the way the frame shows it: all groups reset first, the model
    // redrawn after.
    void show(int standard, _SAFETY_AUTO &record) const;
    // The panel of `standard` shown and laid out.
    void showPanel(int standard) const;

    static _SAFETY_AUTO defaultRecord();
    static std::uint16_t field(const _SAFETY_AUTO &record, std::size_t offset);
    static std::string bytes(const _SAFETY_AUTO &record, std::size_t from, std::size_t to);
    // Bytes 80 to 169 of a record without applied parts.
    static std::string noAppliedParts();

    std::unique_ptr<TSafetyAutoPages> pages;
};

} // namespace guardplantest

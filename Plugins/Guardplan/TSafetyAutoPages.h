#pragma once
// The standard pages of the safety autosequence frame: nine panels at one place, one per standard
// profile, each with its page control ("Setup", and "Applied Parts" on six profiles), the profile's
// controller and, on eight profiles, its applied-parts model. The frame shows one panel at a time and
// moves records through the controllers; this part keeps each page consistent while the user works
// on it: what is enabled and selected, which warning shows, whether the "Applied Parts" page may be
// opened, and how groups and parts are switched, counted, named and typed.
//
// Every control carries its name as its object name, built from its kind, the page number (the
// standard's TSafetyStandardType value) and its role: chk_0Leak, rad_2Protocol, name_3AP7, type_6g2CF,
// w_2Warning... None of the handlers stores the page into a record.

#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Guardplan/apgGUI.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TPageControl;
class TRadioGroup;
class TSafetyAuto;
class TTypedAppliedPartGroup;

class TSafetyAutoPages : public QWidget {
    Q_OBJECT

public:
    // Builds the nine pages with their defaults, IEC 60601's panel shown.
    explicit TSafetyAutoPages(QWidget *parent);
    ~TSafetyAutoPages() override;

    static constexpr int PanelWidth = 777;
    static constexpr int PanelHeight = 401;

    TSafetyAuto &controller(int standard) const;
    // The page's applied-parts model; null for IEC 61010.
    apgGUI *model(int standard) const;
    QWidget *panel(int standard) const;
    TPageControl *pageControl(int standard) const;
    QComboBox *selector(int standard) const;

    // The profile's defaults on its page.
    void setDefaults(int standard);
    // Panel `standard` visible, the others hidden.
    void showPanel(int standard);

private:
    // Everything of one page a handler touches; controls a page lacks stay null.
    struct Page {
        QWidget *panel = nullptr;
        TPageControl *pageControl = nullptr;
        QComboBox *selector = nullptr;
        QRadioButton *limStandard = nullptr;
        QRadioButton *limUser = nullptr;
        std::unique_ptr<TSafetyAuto> controller;
        apgGUI *model = nullptr;
        std::vector<TTypedAppliedPartGroup *> typedGroups;
        TRadioGroup *cls = nullptr, *line = nullptr, *load = nullptr, *pe = nullptr, *devPower = nullptr;
        TRadioGroup *polarity = nullptr, *line2 = nullptr, *gnd = nullptr, *protocol = nullptr, *ins = nullptr;
        QCheckBox *leak = nullptr, *pap = nullptr, *aux = nullptr, *iso = nullptr, *exp = nullptr;
        QCheckBox *ap = nullptr, *insLine = nullptr, *insAP = nullptr, *pointToPoint = nullptr;
        QGroupBox *supply = nullptr, *test = nullptr, *leakBox = nullptr;
        QLabel *enc = nullptr, *pointToPointCaption = nullptr, *warning = nullptr;
    };

    // Forms: the controls of each page, laid out and named.
    void buildPanel(int p);
    QWidget *buildMainsSetup(int p);
    QWidget *buildVdeSetup(int p);
    QWidget *buildBatterySetup(int p);
    QWidget *buildIec61010Setup();
    QWidget *buildLimitsRow(int p, QWidget *parent, bool stacked);
    QWidget *buildAppliedParts(int p, QWidget *parent, bool oneLineGroups);
    QLabel *buildWarning(int p, QWidget *parent, const char *text);

    // Page builders, run for the pages 8 down to 0.
    void buildPage(int p);
    void buildIec61010Page();
    void buildModelParts(int p, std::uint8_t firstType, std::uint8_t otherType);
    std::unique_ptr<TAppliedPartGroup> makeGroup(int p, int k);
    void connectHandlers(int p);

    // Handlers.
    void leakageClick(int p);
    void classClick(int p);
    void isoClick(int p);
    void protocolClick(int p);
    bool pageChanging(int p);
    void pageChange(int p);
    void groupNameChange(int p, QObject *sender);
    void partNameChange(int p, QObject *sender);
    void groupTypeChange(int p, QObject *sender);
    void groupCheckMouseUp(int p, QObject *sender);
    void twoGroupCheckMouseUp(int p, QObject *sender);
    void noPartsChange(int p, QObject *sender);
    void twoGroupNoPartsChange(int p, QObject *sender);
    bool eventFilter(QObject *watched, QEvent *event) override; // ignoreKey

    template <typename T> T *child(const QString &name) const;
    static int tagOf(QObject *sender);

    std::array<Page, SafetyStandardCount> pages_;

    TIEC60601GUI iec60601GUI_;
    TAAMIES1GUI aamies1GUI_;
    TVDE0751GUI vde0751GUI_;
    TTR62353GUI tr62353GUI_;
    TIEC601BATGUI iec601batGUI_;
    TAAMIBATGUI aamibatGUI_;
    TVDEBATGUI vdebatGUI_;
    TTR353BATGUI tr353batGUI_;
};

/*
 * Builds and drives the panels of the standards. Each Page in pages_ holds a selector, a page
 * control, the setup controls, an optional applied-parts model (apgGUI) and a controller over
 * them. The constructor builds all panels with their handlers, then the controllers and models,
 * then gives each page control its controller. The handlers keep the setup controls consistent
 * (leakage, class, protocol), guard the Applied Parts tab through appliedPartsEnabled(), and turn
 * group and part edits into model calls followed by updateMaxParts, assignParts and
 * updateControls. Controls are found by object names that carry the standard number, such as
 * "name_0AP3" or "chk_2g1".
 */
#include "Plugins/Guardplan/TSafetyAutoPages.h"

#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Plugins/Guardplan/TPageControl.h"
#include "Plugins/Guardplan/TRadioGroup.h"
#include "Plugins/Guardplan/TTypedAppliedPartGroup.h"
#include "Plugins/Guardplan/aamibat.h"
#include "Plugins/Guardplan/aamies1.h"
#include "Plugins/Guardplan/iec601bat.h"
#include "Plugins/Guardplan/iec60601.h"
#include "Plugins/Guardplan/iec61010.h"
#include "Plugins/Guardplan/tr353bat.h"
#include "Plugins/Guardplan/tr62353.h"
#include "Plugins/Guardplan/vde0751.h"
#include "Plugins/Guardplan/vdebat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// AlternateMethod and ClassII are item positions in the protocol and class radio groups; SetupPage
// is the first tab.
constexpr int SetupPage = 0;
constexpr int AlternateMethod = 0;
constexpr int ClassII = 1;

const char *const GuardCaption = "Unable to edit Applied Parts";
const char *const MainsGuardText = "Please make sure \"Leakage Current\" is checked, as well as\n"
                                   "one of \"Patient - Applied Parts\" or \"Auxilliary (Interlead) Leakages\".";
const char *const VdeGuardText = "Please make sure \"Leakage Current\" and \"Test Applied Parts\" are checked.";

bool twoGroups(int p)
{
    // Only the two AAMI profiles have two groups, of fixed types; the others have SafetyGroupCount
    // groups with type buttons.
    return p == AAMIES1 || p == AAMIBAT;
}

} // namespace

TSafetyAutoPages::TSafetyAutoPages(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("SafetyAutoPages");
    setFixedSize(PanelWidth, PanelHeight);
    // IEC61010 is given no model here; it has no applied parts.
    pages_[IEC60601].model = &iec60601GUI_;
    pages_[AAMIES1].model = &aamies1GUI_;
    pages_[VDE0751].model = &vde0751GUI_;
    pages_[IEC62353].model = &tr62353GUI_;
    pages_[IEC601BAT].model = &iec601batGUI_;
    pages_[AAMIBAT].model = &aamibatGUI_;
    pages_[VDEBAT].model = &vdebatGUI_;
    pages_[IEC353BAT].model = &tr353batGUI_;
    // buildPanel comes before connectHandlers, which finds the panel's controls by name.
    for (int p = 0; p < SafetyStandardCount; ++p) {
        buildPanel(p);
        connectHandlers(p);
    }
    // The controllers are made only once every panel and its handlers exist.
    for (int p = SafetyStandardCount - 1; p >= 0; --p)
        buildPage(p);
    // Each page control gets a plain pointer to the controller its Page owns, which pageChanging
    // asks.
    for (int p = 0; p < SafetyStandardCount; ++p)
        pages_[static_cast<std::size_t>(p)].pageControl->controller = pages_[static_cast<std::size_t>(p)].controller.get();
    showPanel(IEC60601);
}

TSafetyAutoPages::~TSafetyAutoPages()
{
    // Controllers first, in standard order; the models (members) after them; the controls last.
    for (Page &page : pages_)
        page.controller.reset();
}

TSafetyAuto &TSafetyAutoPages::controller(int standard) const
{
    // at() throws std::out_of_range for an index past the pages.
    return *pages_.at(static_cast<std::size_t>(standard)).controller;
}

apgGUI *TSafetyAutoPages::model(int standard) const
{
    return pages_.at(static_cast<std::size_t>(standard)).model;
}

QWidget *TSafetyAutoPages::panel(int standard) const
{
    return pages_.at(static_cast<std::size_t>(standard)).panel;
}

TPageControl *TSafetyAutoPages::pageControl(int standard) const
{
    return pages_.at(static_cast<std::size_t>(standard)).pageControl;
}

QComboBox *TSafetyAutoPages::selector(int standard) const
{
    return pages_.at(static_cast<std::size_t>(standard)).selector;
}

void TSafetyAutoPages::setDefaults(int standard)
{
    TSafetyAuto &c = controller(standard);
    switch (standard) {
    // Each setDefaults is reached through a static cast that matches the controller type buildPage
    // made for that standard.
    case IEC60601: static_cast<Tiec60601 &>(c).setDefaults(); break;
    case AAMIES1: static_cast<Taamies1 &>(c).setDefaults(); break;
    case VDE0751: static_cast<Tvde0751 &>(c).setDefaults(); break;
    case IEC62353: static_cast<Ttr62353 &>(c).setDefaults(); break;
    case IEC601BAT: static_cast<Tiec601bat &>(c).setDefaults(); break;
    case AAMIBAT: static_cast<Taamibat &>(c).setDefaults(); break;
    case VDEBAT: static_cast<Tvdebat &>(c).setDefaults(); break;
    case IEC353BAT: static_cast<Ttr353bat &>(c).setDefaults(); break;
    case IEC61010: static_cast<Tiec61010 &>(c).setDefaults(); break;
    // Any other value does nothing.
    default: break;
    }
}

void TSafetyAutoPages::showPanel(int standard)
{
    // Only the panel of `standard` stays visible; a value matching no page hides them all.
    for (int p = 0; p < SafetyStandardCount; ++p)
        pages_[static_cast<std::size_t>(p)].panel->setVisible(p == standard);
}

template <typename T> T *TSafetyAutoPages::child(const QString &name) const
{
    // findChild searches all descendants recursively and returns the first match, so every name
    // carries its standard number to stay apart from the other panels.
    return findChild<T *>(name);
}

int TSafetyAutoPages::tagOf(QObject *sender)
{
    bool ok = false;
    // -1 for a null sender or a Tag that is not an integer; the handlers find no group or part for
    // it.
    const int tag = sender ? sender->property("Tag").toInt(&ok) : -1;
    return ok ? tag : -1;
}

// --- page builders ---------------------------------------------------------------------------

void TSafetyAutoPages::buildPage(int p)
{
    // IEC 61010 gets a controller of its own shape and no applied parts.
    if (p == IEC61010) {
        buildIec61010Page();
        return;
    }
    Page &page = pages_[static_cast<std::size_t>(p)];
    auto *m = page.model;
    switch (p) {
    case IEC60601:
        page.controller = std::make_unique<Tiec60601>(
            page.selector, page.limStandard, static_cast<TIEC60601GUI *>(m), page.exp, page.iso, page.aux, page.pap,
            page.leak, page.insAP, page.insLine, page.gnd, page.line2, page.polarity, page.devPower, page.pe, page.load,
            page.line, page.cls, page.limUser);
        break;
    case AAMIES1:
        page.controller = std::make_unique<Taamies1>(
            page.selector, page.limStandard, static_cast<TAAMIES1GUI *>(m), page.iso, page.aux, page.pap, page.leak,
            page.insAP, page.insLine, page.gnd, page.line2, page.polarity, page.devPower, page.pe, page.load, page.line,
            page.cls, page.limUser);
        break;
    case VDE0751:
        page.controller = std::make_unique<Tvde0751>(page.selector, page.limStandard, static_cast<TVDE0751GUI *>(m),
                                                     page.ap, page.leak, page.insAP, page.insLine, page.polarity,
                                                     page.protocol, page.pe, page.load, page.line, page.cls,
                                                     page.limUser);
        break;
    case IEC62353:
        page.controller = std::make_unique<Ttr62353>(page.selector, page.limStandard, static_cast<TTR62353GUI *>(m),
                                                     page.ap, page.leak, page.insAP, page.insLine, page.polarity,
                                                     page.protocol, page.pe, page.load, page.line, page.cls,
                                                     page.limUser);
        break;
    case IEC601BAT:
        page.controller = std::make_unique<Tiec601bat>(page.selector, page.limStandard,
                                                       static_cast<TIEC601BATGUI *>(m), page.iso, page.aux,
                                                       page.devPower, page.limUser);
        break;
    case AAMIBAT:
        page.controller = std::make_unique<Taamibat>(page.selector, page.limStandard, static_cast<TAAMIBATGUI *>(m),
                                                     page.iso, page.aux, page.devPower, page.limUser);
        break;
    case VDEBAT:
        page.controller = std::make_unique<Tvdebat>(page.selector, page.limStandard, static_cast<TVDEBATGUI *>(m),
                                                    page.limUser);
        break;
    case IEC353BAT:
        page.controller = std::make_unique<Ttr353bat>(page.selector, page.limStandard,
                                                      static_cast<TTR353BATGUI *>(m), page.limUser);
        break;
    default: return;
    }
    // Defaults are set and the Setup page shown before the parts and groups are built.
    setDefaults(p);
    page.pageControl->showPage(SetupPage);
    m->setTotalParts(SafetyAppliedPartCount);
    // Starting types: on the AAMI pages group 1 isolated and group 2 non-isolated; on the VDE and
    // TR 62353 battery pages BF for all; on the rest B for all.
    if (twoGroups(p))
        buildModelParts(p, aptIsolated, aptNonIsolated);
    else if (p == VDEBAT || p == IEC353BAT)
        buildModelParts(p, aptBF, aptBF);
    else
        buildModelParts(p, aptB, aptB);
}

void TSafetyAutoPages::buildIec61010Page()
{
    Page &page = pages_[IEC61010];
    page.controller = std::make_unique<Tiec61010>(page.selector, page.limStandard, page.leak, page.supply,
                                                  page.leakBox, page.pointToPointCaption, page.pointToPoint, page.gnd,
                                                  page.line2, page.polarity, page.pe, page.ins, page.load, page.line,
                                                  page.limUser);
    setDefaults(IEC61010);
    page.pageControl->showPage(SetupPage);
}

void TSafetyAutoPages::buildModelParts(int p, std::uint8_t firstType, std::uint8_t otherType)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    apgGUI &m = *page.model;
    for (int k = 1; k <= SafetyAppliedPartCount; ++k) {
        // For example, part 2 of standard 1 uses name_1AP2, status_1AP2, group_1AP2 and type_1AP2.
        const QString n = QString::number(p) + "AP" + QString::number(k);
        m.addPart(std::make_unique<TAppliedPart>(child<QLineEdit>("name_" + n), child<QLabel>("status_" + n),
                                                 child<QLabel>("group_" + n), child<QLabel>("type_" + n), k));
    }
    const int groups = twoGroups(p) ? 2 : SafetyGroupCount;
    for (int k = 1; k <= groups; ++k)
        m.addGroup(makeGroup(p, k));
    for (int i = 0; i < m.groupCount(); ++i) {
        TAppliedPartGroup &g = m.group(i);
        // Group 1 starts on with one part; the other groups start off with none.
        g.markEnabled(i == 0);
        g.setPartCount(i == 0 ? 1 : 0);
        g.setType(i == 0 ? firstType : otherType);
    }
    // Limits first, then the numbering of the parts through the groups, then the drawing.
    m.updateMaxParts();
    m.assignParts();
    m.updateControls();
}

std::unique_ptr<TAppliedPartGroup> TSafetyAutoPages::makeGroup(int p, int k)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    const QString g = QString::number(p) + "g" + QString::number(k);
    auto *box = child<QGroupBox>("g_" + g);
    auto *check = child<QCheckBox>("chk_" + g);
    auto *edit = child<QLineEdit>("name_" + g);
    auto *count = child<QComboBox>("no_" + g);
    auto *nameCaption = child<QLabel>("txt_" + g + "Name");
    auto *countCaption = child<QLabel>("txt_" + g + "No");
    // The filter swallows key events on the check box, so the group is switched with the mouse.
    check->installEventFilter(this);
    // Group indexes count from 0 while names count from 1: k = 1 is group 0.
    const int index = k - 1;
    const int limit = SafetyAppliedPartCount;
    // The AAMI groups have no type buttons and so are not added to typedGroups.
    if (twoGroups(p)) {
        if (p == AAMIES1)
            return std::make_unique<TAAMIES1APG>(index, limit, box, check, edit, count, nameCaption, countCaption);
        return std::make_unique<TAAMIBATAPG>(index, limit, box, check, edit, count, nameCaption, countCaption);
    }
    auto *typeBF = child<QRadioButton>("type_" + g + "BF");
    auto *typeCF = child<QRadioButton>("type_" + g + "CF");
    std::unique_ptr<TTypedAppliedPartGroup> group;
    if (p == VDEBAT)
        group = std::make_unique<TVDEBATAPG>(index, limit, box, check, edit, count, nameCaption, countCaption, typeBF,
                                             typeCF);
    else if (p == IEC353BAT)
        group = std::make_unique<TTR353BATAPG>(index, limit, box, check, edit, count, nameCaption, countCaption,
                                               typeBF, typeCF);
    else {
        auto *typeB = child<QRadioButton>("type_" + g + "B");
        if (p == IEC60601)
            group = std::make_unique<TIEC60601APG>(index, limit, box, check, edit, count, nameCaption, countCaption,
                                                   typeB, typeBF, typeCF);
        else if (p == VDE0751)
            group = std::make_unique<TVDE0751APG>(index, limit, box, check, edit, count, nameCaption, countCaption,
                                                  typeB, typeBF, typeCF);
        else if (p == IEC62353)
            group = std::make_unique<TTR62353APG>(index, limit, box, check, edit, count, nameCaption, countCaption,
                                                  typeB, typeBF, typeCF);
        else
            group = std::make_unique<TIEC601BATAPG>(index, limit, box, check, edit, count, nameCaption, countCaption,
                                                    typeB, typeBF, typeCF);
    }
    // typedGroups holds the typed groups in creation order, so position k - 1 matches the group's
    // index; groupTypeChange and pageChange rely on this.
    page.typedGroups.push_back(group.get());
    return group;
}

void TSafetyAutoPages::connectHandlers(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    // Each setup handler is connected only when the profile's page has that control.
    if (page.leak)
        connect(page.leak, &QCheckBox::toggled, this, [this, p] { leakageClick(p); });
    // classClick works on the ground group, so without gnd there is no class handler.
    if (page.cls && page.gnd)
        connect(page.cls, &TRadioGroup::click, this, [this, p] { classClick(p); });
    if (page.iso)
        connect(page.iso, &QCheckBox::toggled, this, [this, p] { isoClick(p); });
    if (page.protocol)
        connect(page.protocol, &TRadioGroup::click, this, [this, p] { protocolClick(p); });
    // Every page control is guarded; only VDE 0751 and IEC 62353 also react after a change,
    // because of their protocol.
    page.pageControl->changing = [this, p] { return pageChanging(p); };
    if (p == VDE0751 || p == IEC62353)
        page.pageControl->changed = [this, p] { pageChange(p); };
    // The pages without a model stop here; the rest need the applied-parts handlers.
    if (!page.model)
        return;
    const QString prefix = QString::number(p);
    for (int k = 1; k <= SafetyAppliedPartCount; ++k) {
        auto *edit = child<QLineEdit>("name_" + prefix + "AP" + QString::number(k));
        // textChanged, unlike textEdited, fires on programmatic setText too, so names written into
        // the edits also reach the model.
        connect(edit, &QLineEdit::textChanged, this, [this, p, edit] { partNameChange(p, edit); });
    }
    const int groups = twoGroups(p) ? 2 : SafetyGroupCount;
    for (int k = 1; k <= groups; ++k) {
        const QString g = prefix + "g" + QString::number(k);
        auto *edit = child<QLineEdit>("name_" + g);
        connect(edit, &QLineEdit::textChanged, this, [this, p, edit] { groupNameChange(p, edit); });
        auto *check = child<QCheckBox>("chk_" + g);
        auto *count = child<QComboBox>("no_" + g);
        // The AAMI groups use their own two-group handlers and have no type buttons.
        if (twoGroups(p)) {
            connect(check, &QCheckBox::clicked, this, [this, p, check] { twoGroupCheckMouseUp(p, check); });
            connect(count, &QComboBox::activated, this, [this, p, count] { twoGroupNoPartsChange(p, count); });
            continue;
        }
        connect(check, &QCheckBox::clicked, this, [this, p, check] { groupCheckMouseUp(p, check); });
        connect(count, &QComboBox::activated, this, [this, p, count] { noPartsChange(p, count); });
        // A missing type button, such as B on the battery pages, is skipped.
        for (const char *type : {"B", "BF", "CF"})
            if (auto *button = child<QRadioButton>("type_" + g + type))
                connect(button, &QRadioButton::clicked, this, [this, p, button] { groupTypeChange(p, button); });
    }
}

// --- Setup page handlers ---------------------------------------------------------------------

void TSafetyAutoPages::leakageClick(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    const bool on = page.leak->isChecked();
    if (p == IEC61010) {
        // IEC 61010: leakage enables its dependent controls and always unticks point-to-point;
        // polarity, second line and ground get item 0 when on and are cleared when off.
        for (QWidget *w : std::initializer_list<QWidget *>{page.supply, page.leakBox, page.polarity, page.line2,
                                                           page.gnd, page.pointToPoint, page.pointToPointCaption})
            w->setEnabled(on);
        page.pointToPoint->setChecked(false);
        for (TRadioGroup *group : {page.polarity, page.line2, page.gnd})
            group->setItemIndex(on ? 0 : -1);
        return;
    }
    // VDE 0751 and IEC 62353: choosing the alternate method emits click, so protocolClick runs
    // inside setItemIndex; clearing emits nothing. The lines after the if then set polarity and
    // the warning the same way in both cases.
    if (p == VDE0751 || p == IEC62353) {
        page.protocol->setEnabled(on);
        page.ap->setEnabled(on);
        if (on) {
            page.protocol->setItemIndex(AlternateMethod);
            page.polarity->setItemIndex(0);
        } else {
            page.protocol->setItemIndex(-1);
            page.polarity->setItemIndex(-1);
        }
        page.polarity->setEnabled(false);
        page.warning->setVisible(on);
        // Test Applied Parts is unticked on each leakage change; the guard text names it as needed
        // for the Applied Parts tab.
        page.ap->setChecked(false);
        return;
    }
    std::vector<QWidget *> controls{page.supply, page.devPower, page.polarity, page.line2, page.test,
                                    page.enc,    page.pap,      page.aux,      page.iso};
    // exp is added only when the page has it.
    if (page.exp)
        controls.push_back(page.exp);
    for (QWidget *w : controls)
        w->setEnabled(on);
    // The patient checks are cleared whichever way leakage went.
    for (QCheckBox *box : {page.pap, page.aux, page.iso, page.exp})
        if (box)
            box->setChecked(false);
    for (TRadioGroup *group : {page.line2, page.polarity, page.devPower})
        group->setItemIndex(on ? 0 : -1);
    // With leakage on, ground stays disabled for Class II but still gets item 0.
    page.gnd->setEnabled(on && page.cls->itemIndex() != ClassII);
    page.gnd->setItemIndex(on ? 0 : -1);
}

void TSafetyAutoPages::classClick(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    const bool leak = page.leak->isChecked();
    // Class II: ground is disabled; a chosen ground item goes back to 0, while a cleared one stays
    // cleared.
    if (page.cls->itemIndex() == ClassII) {
        page.gnd->setEnabled(false);
        if (page.gnd->itemIndex() >= 0)
            page.gnd->setItemIndex(0);
        return;
    }
    // Any other class: ground follows leakage, enabled at item 0 when on, disabled and cleared
    // when off.
    page.gnd->setEnabled(leak);
    page.gnd->setItemIndex(leak ? 0 : -1);
}

void TSafetyAutoPages::isoClick(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    page.warning->setVisible(page.iso->isChecked());
}

void TSafetyAutoPages::protocolClick(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    const bool leak = page.leak->isChecked();
    // The alternate method disables polarity, resets a chosen polarity to item 0 and shows the
    // warning; any other protocol lets polarity follow leakage and hides it.
    if (page.protocol->itemIndex() == AlternateMethod) {
        page.polarity->setEnabled(false);
        if (page.polarity->itemIndex() >= 0)
            page.polarity->setItemIndex(0);
        page.warning->setVisible(true);
        return;
    }
    page.polarity->setEnabled(leak);
    page.polarity->setItemIndex(leak ? 0 : -1);
    page.warning->setVisible(false);
}

// --- page guard and page change --------------------------------------------------------------

bool TSafetyAutoPages::pageChanging(int p)
{
    TPageControl *pc = pages_[static_cast<std::size_t>(p)].pageControl;
    // A page with no controller, or whose settings allow applied parts, may change.
    if (!pc->controller || pc->controller->appliedPartsEnabled())
        return true;
    // The IEC 60601 and AAMI ES1 pages get the mains text; the others get the VDE text.
    const char *text = p == AAMIES1 || p == IEC60601 ? MainsGuardText : VdeGuardText;
    kv::messageBox(text, GuardCaption, kv::MB_OK | kv::MB_ICONINFORMATION | kv::MB_TASKMODAL);
    // false keeps the current page, so the Applied Parts tab is not shown.
    return false;
}

void TSafetyAutoPages::pageChange(int p)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    // Any protocol other than the alternate method enables B again in every typed group.
    if (page.protocol->itemIndex() != AlternateMethod) {
        for (TTypedAppliedPartGroup *group : page.typedGroups)
            group->typeButton(aptB)->setEnabled(true);
        return;
    }
    // The alternate method measures through isolated leads only: no group may stay of type B.
    for (TTypedAppliedPartGroup *group : page.typedGroups)
        if (group->typeButton(aptB)->isChecked())
            group->typeButton(aptBF)->click();
    for (TTypedAppliedPartGroup *group : page.typedGroups)
        group->typeButton(aptB)->setEnabled(false);
}

// --- applied parts handlers ------------------------------------------------------------------

void TSafetyAutoPages::groupNameChange(int p, QObject *sender)
{
    // A null group, from an untagged sender or a Tag past the groups, ends the handler.
    TAppliedPartGroup *group = pages_[static_cast<std::size_t>(p)].model->groupAt(tagOf(sender));
    if (!group)
        return;
    // The name is stored upper-cased in ANSI; the edit keeps the text as typed.
    group->setName(kv::AnsiUpperCase(kv::toAnsi(static_cast<QLineEdit *>(sender)->text())));
}

void TSafetyAutoPages::partNameChange(int p, QObject *sender)
{
    TAppliedPart *part = pages_[static_cast<std::size_t>(p)].model->partAt(tagOf(sender));
    if (!part)
        return;
    part->setName(kv::AnsiUpperCase(kv::toAnsi(static_cast<QLineEdit *>(sender)->text())));
}

void TSafetyAutoPages::groupTypeChange(int p, QObject *sender)
{
    Page &page = pages_[static_cast<std::size_t>(p)];
    const int tag = tagOf(sender);
    // The Tag indexes typedGroups: Tag 2 is the third group.
    if (tag < 0 || tag >= static_cast<int>(page.typedGroups.size()))
        return;
    page.typedGroups[static_cast<std::size_t>(tag)]->readType();
    page.model->assignParts();
    page.model->updateControls();
}

void TSafetyAutoPages::groupCheckMouseUp(int p, QObject *sender)
{
    apgGUI &m = *pages_[static_cast<std::size_t>(p)].model;
    const int k = tagOf(sender);
    TAppliedPartGroup *g = m.groupAt(k);
    if (!g)
        return;
    const bool ticked = g->checkBox()->isChecked();
    // An untick of group 1 is undone: the group is marked on and the redraw ticks the box again.
    if (k == 0) {
        // Group 1 always stays on.
        if (!ticked) {
            g->markEnabled(true);
            m.updateControls();
        }
        return;
    }
    // A group with parts follows its box; an empty group that may still take parts is switched on
    // with one; an empty group whose limit is 0 stays off.
    if (g->getPartCount() != 0) {
        g->markEnabled(ticked);
    } else if (g->getMaxParts() > 0) {
        g->markEnabled(true);
        g->setPartCount(1);
    } else {
        g->markEnabled(false);
    }
    m.updateMaxParts();
    m.assignParts();
    m.updateControls();
}

void TSafetyAutoPages::twoGroupCheckMouseUp(int p, QObject *sender)
{
    apgGUI &m = *pages_[static_cast<std::size_t>(p)].model;
    const int k = tagOf(sender);
    TAppliedPartGroup *g = m.groupAt(k);
    TAppliedPartGroup *o = m.groupAt(1 - k);
    if (!g || !o)
        return;
    // One of the two groups is kept on. With both on, g goes off. With g on and o off, g hands
    // over to o only while g holds fewer than SafetyAppliedPartCount parts, and o gets at least
    // one. With g off, g comes on with at least one part while o leaves room.
    if (g->isEnabled()) {
        if (o->isEnabled()) {
            g->markEnabled(false);
        } else if (g->getPartCount() < SafetyAppliedPartCount) {
            g->markEnabled(false);
            o->markEnabled(true);
            if (o->getPartCount() < 1)
                o->setPartCount(1);
        }
    } else if (o->getPartCount() < SafetyAppliedPartCount) {
        g->markEnabled(true);
        if (g->getPartCount() < 1)
            g->setPartCount(1);
    }
    // The redraw also puts the box back when nothing changed.
    m.updateMaxParts();
    m.assignParts();
    m.updateControls();
}

void TSafetyAutoPages::noPartsChange(int p, QObject *sender)
{
    apgGUI &m = *pages_[static_cast<std::size_t>(p)].model;
    const int k = tagOf(sender);
    TAppliedPartGroup *g = m.groupAt(k);
    if (!g)
        return;
    // The item position is the part count: item 0 is no parts, item 3 three parts.
    const int n = static_cast<QComboBox *>(sender)->currentIndex();
    // An empty group given parts is switched on; 0 switches off any group but group 1, which stays
    // on.
    if (g->getPartCount() == 0)
        g->markEnabled(true);
    if (n == 0 && k != 0)
        g->markEnabled(false);
    // setPartCount keeps n within the group's limit, and with a limit of 0 leaves the count as it
    // was.
    g->setPartCount(n);
    m.updateMaxParts();
    m.assignParts();
    m.updateControls();
}

void TSafetyAutoPages::twoGroupNoPartsChange(int p, QObject *sender)
{
    apgGUI &m = *pages_[static_cast<std::size_t>(p)].model;
    const int k = tagOf(sender);
    TAppliedPartGroup *g = m.groupAt(k);
    TAppliedPartGroup *o = m.groupAt(1 - k);
    if (!g || !o)
        return;
    const int n = static_cast<QComboBox *>(sender)->currentIndex();
    if (g->getPartCount() == 0)
        g->markEnabled(true);
    if (n == 0) {
        // The other group takes over; it gets its part from the ones this group gives up.
        g->markEnabled(false);
        g->setPartCount(0);
        // The limits are worked out between the two steps, so o's limit counts the parts g gave up
        // before o takes one.
        m.updateMaxParts();
        o->markEnabled(true);
        if (o->getPartCount() < 1)
            o->setPartCount(1);
    }
    // For n == 0 this repeats the zero count set above.
    g->setPartCount(n);
    m.updateMaxParts();
    m.assignParts();
    m.updateControls();
}

bool TSafetyAutoPages::eventFilter(QObject *watched, QEvent *event)
{
    // ignoreKey: groups are switched with the mouse only.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Tab and Backtab pass so focus can still move across the box; every other key press or
        // release is swallowed.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

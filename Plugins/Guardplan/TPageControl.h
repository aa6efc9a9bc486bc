#pragma once
// A standard's page control: "Setup" and, on most profiles, "Applied Parts". A change of page made by
// the user is first put to the changing hook, which may refuse it (the page then stays as it was),
// and after a change the changed hook runs. Pages the program shows with showPage() pass neither.
// The page control keeps its standard's controller, which the hook asks.

#include <QTabWidget>
#include <functional>

class TSafetyAuto;

class TPageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit TPageControl(QWidget *parent);

    void showPage(int index);

    TSafetyAuto *controller = nullptr;
    std::function<bool()> changing;
    std::function<void()> changed;

protected:
    // A click on another tab is put to the hook before the tab bar moves, so that a refused page is
    // never drawn; keys that change the page are checked after the move and undone.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void currentPageChanged(int index);
    bool mayChange();

    int shown_ = 0;
    bool programmatic_ = false;
};

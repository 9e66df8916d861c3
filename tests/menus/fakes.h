/*
 * Tests build one FakeHost, which installs itself as the command host when constructed and
 * uninstalls itself when destroyed. They point its active field at a FakePanel to choose where
 * panel commands go. The panel logs every id given to QZDspMnu and every move number, and counts
 * closes; built with hasMove false it refuses moves. The host counts exit and about requests
 * instead of acting on them.
 */
#pragma once
// A main window with an MDI area, a panel that records the commands it receives and a
// host that tells the commands which panel is active.

#include "ui/menus/command_target.h"
#include "ui/menus/menu_bar.h"

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>
#include <QWidget>

class FakePanel : public QWidget, public CommandTarget {
public:
    explicit FakePanel(const QString& name, bool hasMove = true) : name_(name), hasMove_(hasMove) {}
    QString panelName() const override { return name_; }
    // A const method must still hand back a mutable pointer to the panel itself.
    QWidget* panelWidget() const override { return const_cast<FakePanel*>(this); }
    CommandResult QZDspMnu(QZMenuBar&, const QString& id) override {
        commands << id;
        return CommandResult::Done;
    }
    CommandResult QZMoveMnu(int n) override {
        if (!hasMove_) return CommandResult::NotAvailable;
        moves << n;
        return CommandResult::Done;
    }
    void closePanel() override { ++closes; }
    QWidget* activeControl() const override { return control; }

    QWidget* control = nullptr;
    QStringList commands;
    QList<int> moves;
    int closes = 0;

private:
    QString name_;
    bool hasMove_;
};

class FakeHost : public CommandHost {
public:
    FakeHost() {
        window.setCentralWidget(new QMdiArea);
        Commands::setHost(this);
    }
    ~FakeHost() override { Commands::setHost(nullptr); }
    QMainWindow* mainWindow() const override { return const_cast<QMainWindow*>(&window); }
    CommandTarget* activePanel() const override { return active; }
    void exitProgram() override { ++exits; }
    void showAbout() override { ++abouts; }

    QMainWindow window;
    CommandTarget* active = nullptr;
    int exits = 0;
    int abouts = 0;
};

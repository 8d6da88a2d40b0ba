#pragma once

class UI_Manager;

// The side panels in the order of their tabs.
enum PanelTab { CodeBrowserTab, SaveLoadTab, RunTab, TerminalTab };

// A click on the middle of a panel's tab, as the main window hands it to the UI manager.
void clickPanelTab(UI_Manager &manager, PanelTab tab);

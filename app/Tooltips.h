#pragma once

class wxWindow;

/// Gives every option control of the three panels a tooltip that says what it does. A control
/// that already has one of its own keeps it.
void AddOptionTooltips(wxWindow* selectPanel, wxWindow* graphPanel, wxWindow* processingPanel);

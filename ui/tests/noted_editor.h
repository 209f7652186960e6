/*
 * Copies each LVN_ITEMCHANGED notification from the grid into a list before passing it on to the
 * normal grid handler, so that the dialog behaves as usual while a test reads the changes in their
 * order of arrival.
 */
#pragma once

#include <vector>

#include "ui/dlg_csv_editor.h"
#include "ui/resource.h"

// Records the grid's item changes as the dialog receives them.
class CNotedEditor : public CDlgCSVEditor {
  public:
    using CDlgCSVEditor::CDlgCSVEditor;
    std::vector<NMLISTVIEW> changes;

  protected:
    const MessageMap& GetMessageMap() const override {
        static constexpr MessageEntry kEntries[] = {
            MessageEntry::Notify<&CNotedEditor::OnGridItemNoted>(IDC_GRID, LVN_ITEMCHANGED),
        };
        static const MessageMap map{&CDlgCSVEditor::GetThisMessageMap(), kEntries};
        return map;
    }

  private:
    void OnGridItemNoted(NMHDR& notification) {
        // Stored by value, because the notification's own memory is only good during the call.
        changes.push_back(reinterpret_cast<const NMLISTVIEW&>(notification));
        OnGridStateChanged(notification);
    }
};

#pragma once

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_KOLVANE_DIALOG 102
#define IDD_CSV_EDITOR 130
#define IDD_DAY_CHART 140

// Strings and icons.
#define IDS_ABOUTBOX 101
#define IDR_MAINFRAME 128

// System menu commands: the About box, and showing a table window again. The low four bits of a system
// command are the system's own; the input tables' windows take IDM_SHOW_TABLE and every 16th id after it,
// in the order of kDayInputs.
#define IDM_ABOUTBOX 0x0010
#define IDM_SHOW_TABLE 0x0020
#define IDM_SHOW_RESULT 0x0100

// Commands of the table editor's grid (its context menu and keys).
#define IDM_GRID_UNDO 0x8001
#define IDM_GRID_REDO 0x8002
#define IDM_GRID_COPY 0x8003
#define IDM_GRID_COPY_TABLE 0x8004
#define IDM_GRID_PASTE 0x8005
#define IDM_GRID_SELECT_ALL 0x8006
// The entries that a table window's owner adds to the menu on a cell, one id each from this one on.
#define IDM_CELL_FIRST 0x9000

// Controls. The main window's instruction text and the editor's value box share id 1000.
#define IDC_INSTRUCTIONS 1000
#define IDC_VALUE_EDIT 1000
#define IDC_GRID 1001
#define IDC_FIELD_LIST 1002
#define IDC_EXPORT_CSV 1003
// The main window's check box that plans for continuity.
#define IDC_CONTINUITY 1004

// The result window's extra commands, passed on to the main window, and the day chart's controls.
#define IDC_SHOW_CHART 1010
#define IDC_PRINT_RESULT 1011
#define IDC_CHART_VIEW 1020
#define IDC_PRINT 1021
#define IDC_PRINT_SHEETS 1022

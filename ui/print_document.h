#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

// A printed document in units of 1/96 inch, the screen's, so that the drawing code of the screen draws
// the pages as well. Each page carries the title on top and its number at the bottom.
class PrintDocument {
  public:
    // Sets the printer's units; `title` names the job and heads every page.
    PrintDocument(HDC printer, std::string title);
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;
    ~PrintDocument();

    // What a page offers below its title and above its number, at full size.
    SIZE Body() const;
    // Draws the body at `percent` of full size: its rectangle then measures Body() * 100 / percent.
    void SetScale(int percent);
    // Prints `pages` pages, each drawn by `paint` into the body's rectangle; false when the printer
    // refuses the document.
    bool Print(size_t pages, const std::function<void(HDC dc, const RECT& body, size_t page)>& paint);

  private:
    void SetUnits(int percent);

    HDC m_dc;
    std::string m_title;
    SIZE m_page = {};
    int m_percent = 100;
    int m_savedState = 0;
};

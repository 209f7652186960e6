#pragma once

// Every text that only the windows show, in code page 932, apart from the resource script's templates and
// its one string; the framework's own two messages are in ui/framework/app.h. The words that core, the
// engine or the chart also give are theirs (core/texts.h, engine/texts.h, chart/texts.h), and so are
// the input tables' titles and load message (engine/texts.h, kDayInputs).
namespace ui_texts {

// The instruction text of the main window, around the input files' names and what each holds
// (kDayInputs): where to put them, each one's contents, how their axes fit together, then the output.
inline constexpr char kInstructionsPlace[] = "同フォルダ内に";
inline constexpr char kInstructionsAnd[] = "と";
inline constexpr char kInstructionsPlaced[] =
    "を置いてください。\r\n"
    "出力ボタンを押すと結果を出力します\r\n\r\n";
inline constexpr char kInstructionsInput[] = "■";  // before an input's name, then its contents
inline constexpr char kInstructionsContents[] = ": \r\n";
inline constexpr char kInstructionsInputEnd[] = "\r\n\r\n";
inline constexpr char kInstructionsRule[] = "※";
inline constexpr char kInstructionsColumns[] = "の横軸";
inline constexpr char kInstructionsRows[] = "の縦軸";
inline constexpr char kInstructionsSame[] = "は同じものにしてください: \r\n";
inline constexpr char kInstructionsEnd[] =
    "※CSVはカンマ区切りの形式で用意してください: \r\n\r\n"
    "■出力:\r\n"
    "横軸作業者、縦軸タイムラインの作業者割当て表を出力します。\r\n"
    "結果が思うようにいかない場合は、優先度を調整してください。\r\n\r\n";

inline constexpr char kResultTitle[] = "出力結果";
inline constexpr char kShortageTitle[] = "人数不足の内訳";
inline constexpr char kStaffingTitle[] = "人数不足の配置案";
// After a table window's title, the system menu's command that shows it.
inline constexpr char kShowWindow[] = "を表示";

// The print buttons, and what printing says when the printer refuses a document.
inline constexpr char kPrintButton[] = "印刷";
inline constexpr char kPrintFailed[] = "印刷できませんでした。";
inline constexpr char kPrintedOn[] = "印刷日 ";  // before the date of printing

inline constexpr char kOutputDone[] = "完了しました。";

inline constexpr char kFieldHeading[] = "項目";
inline constexpr char kValueHeading[] = "値";
inline constexpr char kCsvFilterName[] = "CSVファイル(.csv)";
inline constexpr char kSaved[] = "ファイルに保存しました";
inline constexpr char kSaveFailed[] = "保存に失敗しました";

// The grid's context menu.
inline constexpr char kMenuUndo[] = "元に戻す(&U)\tCtrl+Z";
inline constexpr char kMenuRedo[] = "やり直し(&R)\tCtrl+Y";
inline constexpr char kMenuCopy[] = "コピー(&C)\tCtrl+C";
inline constexpr char kMenuCopyTable[] = "表全体をコピー(&T)";
inline constexpr char kMenuPaste[] = "貼り付け(&P)\tCtrl+V";
inline constexpr char kMenuSelectAll[] = "すべて選択(&A)\tCtrl+A";

// The result window's menu on a worker's cell: its pins (each task's figure is the engine's), and the
// messages about the pins table.
inline constexpr char kMenuKeepFree[] = "空きに固定";
inline constexpr char kMenuUnpin[] = "固定を外す";
inline constexpr char kMenuUnpinAll[] = "すべての固定を外す";
inline constexpr char kMenuCandidates[] = "この作業の候補：";  // before the cell's task
inline constexpr char kMenuPinsUnusable[] = "固定のファイルを読めないため、固定できません";
inline constexpr char kPinsOff[] = "\r\n固定を使わずに配置しました。";  // after why the pins table cannot be used
inline constexpr char kPinsNotHeld[] = "次の固定は使えませんでした。\r\n";
inline constexpr char kPinsMoreBefore[] = "ほか ";  // around the number of pins not listed
inline constexpr char kPinsMoreAfter[] = " 件";
inline constexpr char kPinsNotSaved[] =
    "固定のファイルを保存できませんでした。固定はこの出力結果にだけ使われています。";

// A paste refused for a cell (its row and its column, each with core's ordinal and parted by the
// engine's list separator, between the two parts, with core's reason before the last), and one that
// left cells out (their number between the two parts).
inline constexpr char kPasteRefusedBefore[] = "貼り付ける内容の";
inline constexpr char kPasteRefusedAfter[] = "、貼り付けませんでした。";
inline constexpr char kPasteLeftOutBefore[] = "表の外にあたる";
inline constexpr char kPasteLeftOutAfter[] = "個のセルは貼り付けませんでした。";

// The tip of a number cell that reads as 0 although it holds a digit: "「", the cell's text, the
// engine's words on how it reads, then what to type instead.
inline constexpr char kZeroReadingOpen[] = "「";
inline constexpr char kTypeHalfWidthDigits[] = "数字は半角で入力してください。";

}  // namespace ui_texts

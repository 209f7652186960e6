#pragma once

// Every text that the windows show, in code page 932, apart from the resource script's templates and
// its one string; the framework's own two messages are in ui/framework/app.h, and the input tables'
// titles and load message in engine/texts.h (kDayInputs).
namespace ui_texts {

// The instruction text of the main window.
inline constexpr char kInstructionText[] =
    "同フォルダ内にtekisei.csvとtimeline.csvとbreak.csvを置いてください。\r\n"
    "出力ボタンを押すと結果を出力します\r\n\r\n"
    "■tekisei.csv: \r\n"
    "横軸作業名、縦軸作業者名、データは熟練度あるいは優先度\r\n"
    "(0:適正無し、1:未熟、2:可能、3:熟練、4:優先)等\r\n\r\n"
    "■timeline.csv: \r\n"
    "横軸作業名、縦軸時間の所要人数の表\r\n\r\n"
    "■break.csv: \r\n"
    "横軸作業者名、縦軸時間の休憩時間の表\r\n\r\n"
    "※timeline.csvとtekisei.csvの横軸は同じものにしてください: \r\n"
    "※tekisei.csvの縦軸とbreak.csvの横軸は同じものにしてください: \r\n"
    "※timeline.csvの縦軸とbreak.csvの縦軸は同じものにしてください: \r\n"
    "※CSVはカンマ区切りの形式で用意してください: \r\n\r\n"
    "■出力:\r\n"
    "横軸作業者、縦軸タイムラインの作業者割当て表を出力します。\r\n"
    "結果が思うようにいかない場合は、優先度を調整してください。\r\n\r\n";

inline constexpr char kResultTitle[] = "出力結果";
inline constexpr char kResultTitleContinuity[] = "出力結果（作業の継続を優先）";
inline constexpr char kShortageTitle[] = "人数不足の内訳";
inline constexpr char kStaffingTitle[] = "人数不足の配置案";
inline constexpr char kChartTitle[] = "配置図";  // also the result window's button that opens it

// The print buttons, and what printing says when the printer refuses a document.
inline constexpr char kPrintButton[] = "印刷";
inline constexpr char kPrintFailed[] = "印刷できませんでした。";
inline constexpr char kPrintTitleApart[] = "　";  // between the parts of a printed page's title
inline constexpr char kPrintedOn[] = "印刷日 ";   // before the date of printing

// What the chart window and the printed chart draw besides the tables' names.
inline constexpr char kWorkerHeading[] = "作業者";
inline constexpr char kFiguresHeading[] = "稼働・空き・作業別";
inline constexpr char kBreakLegend[] = "休憩";
inline constexpr char kIdleLegend[] = "空き";
inline constexpr char kShortLegend[] = "人数不足";

inline constexpr char kNotFound[] = "が見つかりません。";  // after the path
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

// A paste refused for a cell (its row, the middle part and its column between the three parts), and one
// that left cells out (their number between the two parts).
inline constexpr char kPasteRefusedBefore[] = "貼り付ける内容の";
inline constexpr char kPasteRefusedBetween[] = "行目・";
inline constexpr char kPasteRefusedAfter[] =
    "列目に、シフトJIS（コードページ932）にない文字があるため、貼り付けませんでした。";
inline constexpr char kPasteLeftOutBefore[] = "表の外にあたる";
inline constexpr char kPasteLeftOutAfter[] = "個のセルは貼り付けませんでした。";

}  // namespace ui_texts

#pragma once

// Every text that core gives a person, in code page 932: why a table cannot be saved (table_check) and
// where a UTF-8 table holds a character without a code page 932 form (table_load). The layers above use
// these words rather than writing them again.
namespace core_texts {

inline constexpr char kRowOrdinal[] = "行目";         // after a row's number
inline constexpr char kColumnOrdinal[] = "列目";      // after a column's number
inline constexpr char kHeaderRowOf[] = "列名の行の";  // before a column of the names' row
inline constexpr char kNoCp932Form[] = "シフトJIS（コードページ932）にない文字があるため";
inline constexpr char kNotFound[] = "が見つかりません。";  // after a path that names no file

// A table that cannot be saved: its shape, or where a text is and what to remove from it.
inline constexpr char kNoColumns[] = "列のない表は保存できません。";
inline constexpr char kShapeMismatch[] = "列名の数と列の数が合わないため保存できません。";
inline constexpr char kNameOpen[] = "「";  // around a column's name
inline constexpr char kNameClose[] = "」";
inline constexpr char kOf[] = "の";           // between a row and its column
inline constexpr char kNameIs[] = "は";       // after a column of the names' row
inline constexpr char kValueIs[] = "の値は";  // after a column of a row
inline constexpr char kCannotSave[] = "保存できません。";
inline constexpr char kRemove[] = "を取り除いてください。";  // after what to remove
inline constexpr char kAnd[] = "と";                         // between two things to remove
inline constexpr char kCommaName[] = "カンマ（,）";
inline constexpr char kDoubleQuoteName[] = "ダブルクォーテーション（\"）";
inline constexpr char kLineBreakName[] = "改行";
inline constexpr char kZeroByteName[] = "NUL文字";
inline constexpr char kByteOrderMarkName[] = "先頭の3バイト（EF BB BF）";

// A table that cannot be loaded: the path, "の", where, then why.
inline constexpr char kIn[] = "に、";  // after where
inline constexpr char kCannotLoad[] = "読み込めません。";

}  // namespace core_texts

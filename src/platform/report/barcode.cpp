#include "platform/report/barcode.h"

namespace hv::report {

namespace {
// Bar and space widths of the symbol values 0 to 105 and of the stop.
const char *const kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
constexpr int kStartB = 104;
constexpr int kStartC = 105;
constexpr int kStop = 106;
}  // namespace

QVector<int> code128Widths(const QString &text) {
  QVector<int> values;
  bool digitsOnly = !text.isEmpty() && text.size() % 2 == 0;
  for (QChar c : text) digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
  if (digitsOnly) {
    values << kStartC;
    for (int i = 0; i < text.size(); i += 2) values << text.mid(i, 2).toInt();
  } else {
    values << kStartB;
    for (QChar c : text) {
      const ushort u = c.unicode();
      values << ((u >= 32 && u <= 126) ? int(u) - 32 : int(u'?') - 32);
    }
  }
  int check = values[0];
  for (int i = 1; i < values.size(); ++i) check += i * values[i];
  values << check % 103 << kStop;
  QVector<int> widths;
  for (int v : values) {
    for (const char *p = kPatterns[v]; *p; ++p) widths << (*p - '0');
  }
  return widths;
}

}  // namespace hv::report

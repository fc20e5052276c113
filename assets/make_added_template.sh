#!/bin/sh
# Writes the shipped template of the added-idiom file, PomuranScrData/追加問題.txt, in
# Shift-JIS with CRLF line ends. The first 15 lines are the help every reader skips; the
# groups below them are examples the user may keep or delete. Run from anywhere.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/PomuranScrData/追加問題.txt"
mkdir -p "$here/PomuranScrData"
cat <<'TEXT' | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$out.tmp"
■ぽむらんセーバー　四文字言葉の追加ファイル
このファイルに書いた四文字言葉が、組み込みの言葉と一緒に落ちてきます。
ここから15行目までは説明です。説明の行は消したり増やしたりしないでください。
16行目から下に、言葉を一つにつき次の3行の組で書きます。
　1行目：四文字言葉（ちょうど4文字。空白も1文字に数えます）
　2行目：意味
　3行目：読み
意味と読みは、空の行や空白1文字だけの行にはできません。
組と組の間に空の行を入れないでください（3行ずつの区切りがずれます）。
条件に合わない組と、最後の3行に満たない組は読み飛ばされます。
下の例の言葉は、消しても残してもかまいません。
保存するときは、文字コードを変えずにそのまま上書き保存してください。
追加した言葉は、次にスクリーンセーバーが始まったときから表示されます。
設定の「追加した言葉を優先して表示する」を選ぶと、追加した言葉が先に出ます。
────────────────────────────────────
十人十色
考え方や好みは、人によってそれぞれ違うということ。
じゅうにんといろ
因果応報
良い行いには良い報いが、悪い行いには悪い報いがあること。
いんがおうほう
日進月歩
絶え間なく、どんどん進歩していくこと。
にっしんげっぽ
TEXT
mv "$out.tmp" "$out"

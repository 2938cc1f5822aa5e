<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>32512</name>
    <message>
        <source>ﾌｧｲﾙ:ｵｰﾌﾟﾝ</source>
        <translation>File: Open</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名(&amp;N):</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>ﾃﾞｨﾚｸﾄﾘ名:</source>
        <translation>Directory:</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ一覧(&amp;F):</source>
        <translation>&amp;Files:</translation>
    </message>
    <message>
        <source>ﾃﾞｨﾚｸﾄﾘ一覧(&amp;D):</source>
        <translation>&amp;Directories:</translation>
    </message>
</context>
<context>
    <name>32513</name>
    <message>
        <source>ﾌｧｲﾙ:新規保管</source>
        <translation>File: Save As</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名(&amp;N):</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>ﾃﾞｨﾚｸﾄﾘ名:</source>
        <translation>Directory:</translation>
    </message>
    <message>
        <source>ﾃﾞｨﾚｸﾄﾘ一覧(&amp;D):</source>
        <translation>&amp;Directories:</translation>
    </message>
</context>
<context>
    <name>ABOUT</name>
    <message>
        <source>Quovelについて</source>
        <translation>About Quovel</translation>
    </message>
</context>
<context>
    <name>Caption</name>
    <message>
        <source>居住用譲渡税額: </source>
        <translation>Home sale tax: </translation>
    </message>
    <message>
        <source>[無題]</source>
        <translation>[Untitled]</translation>
    </message>
</context>
<context>
    <name>CaseCommands</name>
    <message>
        <source>総所得金額 = &#x3000;</source>
        <translation>Total income = </translation>
    </message>
    <message>
        <source>譲渡収入&#x3000; &#x3000;= </source>
        <translation>Transfer revenue = </translation>
    </message>
    <message>
        <source>取得費&#x3000;&#x3000; &#x3000;= </source>
        <translation>Acquisition cost = </translation>
    </message>
    <message>
        <source>譲渡費用&#x3000;&#x3000; = </source>
        <translation>Transfer expenses = </translation>
    </message>
    <message>
        <source>買換資産価額 = </source>
        <translation>Replacement price = </translation>
    </message>
    <message>
        <source>総所得金額 &#x3000;= </source>
        <translation>Total income = </translation>
    </message>
    <message>
        <source>譲渡費用&#x3000; &#x3000;= </source>
        <translation>Transfer expenses = </translation>
    </message>
    <message>
        <source>入力情報</source>
        <translation>Entered amounts</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ:ｵｰﾌﾟﾝ</source>
        <translation>File: Open</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ：新規保存</source>
        <translation>File: Save</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ:新規保存</source>
        <translation>File: Save As</translation>
    </message>
    <message>
        <source>終了してよろしいですか？</source>
        <translation>Do you want to quit?</translation>
    </message>
    <message>
        <source>前提条件が変更されています</source>
        <translation>The amounts have been changed</translation>
    </message>
    <message>
        <source>%1 が
見つかりません.</source>
        <translation>%1
was not found.</translation>
    </message>
    <message>
        <source>%1 を
作成できません.</source>
        <translation>%1
cannot be created.</translation>
    </message>
    <message>
        <source>この事例ファイルの詳細（日付・建物）の行は読めないため無視しました。
金額は読み込みました。</source>
        <translation>The details line of this case file (dates, building) could not be read and was ignored.
The amounts were read.</translation>
    </message>
    <message>
        <source>%1 の保管が途中で止まり, 保管前の内容の控えが残っています.
控え: %2
控えの内容を開きますか？
(いいえ: ファイルのまま開きます)</source>
        <translation>Saving %1 stopped part-way; a copy of its content before that save was kept.
Copy: %2
Open the copy&apos;s content?
(No: open the file as it is)</translation>
    </message>
    <message>
        <source>この事例の詳細（日付・建物・共有者）の行は %1 バイトになり、読み込める長さ（%2 バイト）を超えるため保管しませんでした。
ファイルは変わっていません。</source>
        <translation>The details line of this case (dates, building, co-owners) would be %1 bytes, longer than can be read back (%2 bytes), so the case was not saved.
The file has not changed.</translation>
    </message>
    <message>
        <source>%1 に保管しましたが、ディスクに書き込まれたかはまだ確かめられません。
（フォルダを同期できませんでした）</source>
        <translation>%1 was saved, but it is not yet known to be on disk.
(Its folder could not be synced.)</translation>
    </message>
</context>
<context>
    <name>ExportDialog</name>
    <message>
        <source>%1 は既にあります.
置き換えますか？</source>
        <translation>%1 already exists.
Replace it?</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>%1 ファイル</source>
        <translation>%1 File</translation>
    </message>
</context>
<context>
    <name>ExportFile</name>
    <message>
        <source>%1 に書き込めません</source>
        <translation>Cannot write %1</translation>
    </message>
</context>
<context>
    <name>INPUTDATA</name>
    <message>
        <source>前提条件入力</source>
        <translation>Enter amounts</translation>
    </message>
    <message>
        <source>&amp;A 総所得金額</source>
        <translation>&amp;A Income</translation>
    </message>
    <message>
        <source>&amp;B 譲渡収入</source>
        <translation>&amp;B Revenue</translation>
    </message>
    <message>
        <source>&amp;C 取得費</source>
        <translation>&amp;C Cost</translation>
    </message>
    <message>
        <source>&amp;D 譲渡費用</source>
        <translation>&amp;D Expenses</translation>
    </message>
    <message>
        <source>&amp;E 買換資産</source>
        <translation>&amp;E New home</translation>
    </message>
    <message>
        <source>千円</source>
        <translation>k¥</translation>
    </message>
    <message>
        <source>取得価額</source>
        <translation>price</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>分析(&amp;A)</source>
        <translation>&amp;Analysis</translation>
    </message>
    <message>
        <source>税制の比較(&amp;C)</source>
        <translation>&amp;Compare with today&apos;s law...</translation>
    </message>
    <message>
        <source>条件を変えた試算(&amp;W)</source>
        <translation>&amp;What-if...</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>PDFに保存(&amp;S)</source>
        <translation>&amp;Save as PDF...</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>オープン(&amp;O)</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>保管(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>新規保管(&amp;A)</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>入力(&amp;I)</source>
        <translation>&amp;Input</translation>
    </message>
    <message>
        <source>前提条件(&amp;E)</source>
        <translation>&amp;Enter amounts...</translation>
    </message>
    <message>
        <source>確認(&amp;D)</source>
        <translation>&amp;Display</translation>
    </message>
    <message>
        <source>計算結果(&amp;W)</source>
        <translation>Sho&amp;w results</translation>
    </message>
    <message>
        <source>ｸﾞﾗﾌ(&amp;G)</source>
        <translation>&amp;Graph</translation>
    </message>
    <message>
        <source>総合グラフ(&amp;T)</source>
        <translation>&amp;Tax graph</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Quovelについて(&amp;A)</source>
        <translation>&amp;About Quovel</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>居住用財産の譲渡税額 試算書</source>
        <translation>Tax on the sale of a home: estimate</translation>
    </message>
    <message>
        <source>%1（空欄）</source>
        <translation>%1 (blank)</translation>
    </message>
    <message>
        <source>%1（「%2」）</source>
        <translation>%1 (“%2”)</translation>
    </message>
    <message>
        <source>前提条件（単位：千円）</source>
        <translation>Amounts (thousand yen)</translation>
    </message>
    <message>
        <source>当初の税制による計算結果（単位：千円）</source>
        <translation>Results under the original rules (thousand yen)</translation>
    </message>
    <message>
        <source>税額が最も低い区分: %1</source>
        <translation>Lowest tax: %1</translation>
    </message>
    <message>
        <source>日付と建物</source>
        <translation>Dates and building</translation>
    </message>
    <message>
        <source>取得日 %1</source>
        <translation>Acquired %1</translation>
    </message>
    <message>
        <source>譲渡日 %1</source>
        <translation>Sold %1</translation>
    </message>
    <message>
        <source>入居日 %1</source>
        <translation>Moved in %1</translation>
    </message>
    <message>
        <source>居住年数 %1年</source>
        <translation>Years lived %1</translation>
    </message>
    <message>
        <source>建物の取得費 %1千円</source>
        <translation>Building cost %1 thousand yen</translation>
    </message>
    <message>
        <source>構造 %1</source>
        <translation>Structure: %1</translation>
    </message>
    <message>
        <source>所有期間（1月1日現在）%1年%2日</source>
        <translation>Held %1 years %2 days (at 1 January)</translation>
    </message>
    <message>
        <source>居住期間 %1年</source>
        <translation>Lived there %1 years</translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <comment>between the details</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>計算できません: %1</source>
        <translation>Cannot compute: %1</translation>
    </message>
    <message>
        <source>区分</source>
        <translation>Regime</translation>
    </message>
    <message>
        <source>譲渡所得</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>特別控除</source>
        <translation>Deduction</translation>
    </message>
    <message>
        <source>課税譲渡所得</source>
        <translation>Taxable gain</translation>
    </message>
    <message>
        <source>所得税・復興税</source>
        <translation>Income tax</translation>
    </message>
    <message>
        <source>住民税</source>
        <translation>Resident tax</translation>
    </message>
    <message>
        <source>税額</source>
        <translation>Tax</translation>
    </message>
    <message>
        <source>手取額</source>
        <translation>Net proceeds</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <comment>between the reasons</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>作成日 %1</source>
        <translation>Made on %1</translation>
    </message>
    <message>
        <source>ケース: %1</source>
        <translation>Case: %1</translation>
    </message>
    <message>
        <source>[無題]</source>
        <translation>[Untitled]</translation>
    </message>
    <message>
        <source>根拠</source>
        <translation>Sources (Japanese statutes)</translation>
    </message>
    <message>
        <source>この試算はシミュレーションであり、税務上の助言ではありません。申告の際は税務署または税理士にご確認ください。</source>
        <translation>This estimate is a simulation, not tax advice. Before you file a return, check with the tax office or a licensed tax accountant.</translation>
    </message>
    <message>
        <source>%1による比較（単位：円）</source>
        <translation>Comparison under the %1 (yen)</translation>
    </message>
    <message>
        <source>最も有利な区分: %1（税額 %2円、手取額 %3円）</source>
        <translation>Best regime: %1 (tax %2 yen, net proceeds %3 yen)</translation>
    </message>
    <message>
        <source>減価償却費 %1円</source>
        <translation>Depreciation %1 yen</translation>
    </message>
    <message>
        <source>取得日（被相続人の取得日）%1</source>
        <translation>Acquired (the decedent&apos;s day) %1</translation>
    </message>
    <message>
        <source>取得日（贈与者の取得日）%1</source>
        <translation>Acquired (the donor&apos;s day) %1</translation>
    </message>
    <message>
        <source>住まなくなった日 %1</source>
        <translation>Moved out %1</translation>
    </message>
    <message>
        <source>相続開始日 %1</source>
        <translation>Inheritance began %1</translation>
    </message>
    <message>
        <source>共有者ごとの計算</source>
        <translation>Each co-owner</translation>
    </message>
    <message>
        <source>所得税</source>
        <translation>income tax</translation>
    </message>
    <message>
        <source>復興特別所得税</source>
        <translation>reconstruction surtax</translation>
    </message>
    <message>
        <source>防衛特別所得税</source>
        <translation>defence surtax</translation>
    </message>
    <message>
        <source>道府県民税</source>
        <translation>prefecture tax</translation>
    </message>
    <message>
        <source>市町村民税</source>
        <translation>city tax</translation>
    </message>
    <message>
        <source>%1の内訳（円未満切捨て）: %2</source>
        <translation>%1 in parts (fractions of a yen dropped): %2</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between the parts</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>（所有期間は未確認）</source>
        <translation> (holding period not checked)</translation>
    </message>
    <message>
        <source>%1 %2円</source>
        <translation>%1 %2 yen</translation>
    </message>
    <message>
        <source>建築年 %1年</source>
        <translation>built in %1</translation>
    </message>
    <message>
        <source>床面積 %1㎡</source>
        <translation>floor area %1 m²</translation>
    </message>
    <message>
        <source>中古で購入</source>
        <translation>bought used</translation>
    </message>
</context>
<context>
    <name>ReportMove</name>
    <message>
        <source>作成日 %1</source>
        <translation>Made on %1</translation>
    </message>
    <message>
        <source>住み替え: 譲渡の特例と新居の住宅ローン控除（単位：円）</source>
        <translation>The move: the sale&apos;s relief and the new home&apos;s loan credit (yen)</translation>
    </message>
    <message>
        <source>計算できません: %1</source>
        <translation>Cannot be computed: %1</translation>
    </message>
    <message>
        <source>新居: %1、%2、入居日 %3、借入限度額 %4円、控除期間 %5年</source>
        <translation>New home: %1, %2, moved in %3, loan limit %4 yen, credit for %5 years</translation>
    </message>
    <message>
        <source>既存住宅</source>
        <translation>existing</translation>
    </message>
    <message>
        <source>新築</source>
        <translation>new</translation>
    </message>
    <message>
        <source>譲渡の扱いごとの比較</source>
        <translation>Each treatment of the sale</translation>
    </message>
    <message>
        <source>住宅ローン控除の年ごとの額</source>
        <translation>The loan credit year by year</translation>
    </message>
    <message>
        <source>根拠: %1</source>
        <translation>Source: %1</translation>
    </message>
</context>
<context>
    <name>ReportReturn</name>
    <message>
        <source>申告する方式: %1</source>
        <translation>Regime filed: %1</translation>
    </message>
    <message>
        <source>作成日 %1</source>
        <translation>Made on %1</translation>
    </message>
    <message>
        <source>申告用の数字（単位：円）</source>
        <translation>Figures for the return (yen)</translation>
    </message>
    <message>
        <source>申告用の数字はありません: %1</source>
        <translation>No figures for the return: %1</translation>
    </message>
</context>
<context>
    <name>ResultsReading</name>
    <message>
        <source>計算結果はありません</source>
        <translation>No results</translation>
    </message>
    <message>
        <source>計算結果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>総合グラフ</source>
        <translation>Tax graph</translation>
    </message>
    <message>
        <source>%1 千円</source>
        <translation>%1 thousand yen</translation>
    </message>
    <message>
        <source>%1: %2, no bars</source>
        <translation>%1: %2, no bars</translation>
    </message>
    <message>
        <source>%1: no bar</source>
        <translation>%1: no bar</translation>
    </message>
    <message>
        <source>%1: %2 % of revenue</source>
        <translation>%1: %2 % of revenue</translation>
    </message>
</context>
<context>
    <name>SweepChart</name>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1を変えたときの譲渡税額（%2）</source>
        <translation>Tax as the %1 changes (%2)</translation>
    </message>
    <message>
        <source>%1（千円）</source>
        <translation>%1 (thousand yen)</translation>
    </message>
    <message>
        <source>譲渡税額（千円）</source>
        <translation>Tax (thousand yen)</translation>
    </message>
    <message>
        <source>図の形式はファイル名の拡張子 .png か .svg で選びます: %1</source>
        <translation>The file name must end in .png or .svg to choose the picture format: %1</translation>
    </message>
    <message>
        <source>図に描ける点は%1までです（%2点）。刻みを大きくしてください</source>
        <translation>A chart draws at most %1 points (%2 asked); take a larger step.</translation>
    </message>
    <message>
        <source>%1を変えたときの差引（譲渡の税額−住宅ローン控除）（%2）</source>
        <translation>Net of the sale&apos;s tax and the loan credit as the %1 changes (%2)</translation>
    </message>
    <message>
        <source>差引（千円）</source>
        <translation>Net (thousand yen)</translation>
    </message>
</context>
<context>
    <name>TSimulationWindow</name>
    <message>
        <source>前提条件の復元</source>
        <translation>Recover amounts</translation>
    </message>
    <message>
        <source>復元ファイルが壊れているため読み込みませんでした.
</source>
        <translation>A recovery file is damaged and was not read:
</translation>
    </message>
    <message>
        <source>前回保管されないまま終了した前提条件が残っています.
事例: %1
終了: %2
復元しますか？
(いいえ: 破棄します)</source>
        <translation>Amounts from a session that ended without saving were kept.
Case: %1
Left: %2
Recover them?
(No: discard them)</translation>
    </message>
    <message>
        <source>復元ファイルを %1 に書き込めません.
このまま異常終了すると, 保管していない変更は失われます.
(変更のたびに書き込みを試みます)</source>
        <translation>The recovery file cannot be written to %1.
If the program ends abnormally now, unsaved changes are lost.
(Writing it is tried again at every change)</translation>
    </message>
</context>
<context>
    <name>Validation</name>
    <message>
        <source>全ての項目を入力してください</source>
        <translation>Please fill in every field.</translation>
    </message>
    <message>
        <source>入力エラー</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>総所得金額</source>
        <translation>Total income must be 0 to 9999999.</translation>
    </message>
    <message>
        <source>譲渡収入</source>
        <translation>Transfer revenue must be 0 to 9999999.</translation>
    </message>
    <message>
        <source>取得費</source>
        <translation>Acquisition cost must be 0 to 9999999.</translation>
    </message>
    <message>
        <source>譲渡費用</source>
        <translation>Transfer expenses must be 0 to 9999999.</translation>
    </message>
    <message>
        <source>買換資産取得価額</source>
        <translation>Replacement property price must be 0 to 9999999.</translation>
    </message>
</context>
<context>
    <name>quovel::AnalysisMenu</name>
    <message>
        <source>分析</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>分析の機能を読み込めません。インストールを確かめてください。

%1</source>
        <translation>The analysis windows cannot be loaded. Check the installation.

%1</translation>
    </message>
    <message>
        <source>%1 がありません。</source>
        <translation>%1 is missing.</translation>
    </message>
</context>
<context>
    <name>quovel::AnalysisWindow</name>
    <message>
        <source>閉じる(&amp;Q)</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>quovel::AnalysisWindows</name>
    <message>
        <source>報告書</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>報告書.pdf</source>
        <translation>report.pdf</translation>
    </message>
    <message>
        <source>PDFに保存</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>quovel::ComparisonWindow</name>
    <message>
        <source>取得日(&amp;A)</source>
        <translation>&amp;Acquired on</translation>
    </message>
    <message>
        <source>譲渡日(&amp;S)</source>
        <translation>&amp;Sold on</translation>
    </message>
    <message>
        <source>入居日(&amp;M)</source>
        <translation>&amp;Moved in on</translation>
    </message>
    <message>
        <source>建物の取得費・千円(&amp;B)</source>
        <translation>&amp;Building cost, thousand yen</translation>
    </message>
    <message>
        <source>建物の構造(&amp;K)</source>
        <translation>Building &amp;kind</translation>
    </message>
    <message>
        <source>YYYY-MM-DD の形で、実在する日付を入力してください（例 2012-04-01）</source>
        <translation>Enter a real date as YYYY-MM-DD (for example 2012-04-01).</translation>
    </message>
    <message>
        <source>建物の取得費は千円単位の整数（12桁まで）で入力してください</source>
        <translation>Enter the building cost as a whole number of thousands of yen (up to 12 digits).</translation>
    </message>
    <message>
        <source>税制の比較</source>
        <translation>Compare with today&apos;s law</translation>
    </message>
    <message>
        <source>前提条件（千円）</source>
        <translation>Amounts (thousand yen)</translation>
    </message>
    <message>
        <source>詳細（任意）</source>
        <translation>Details (optional)</translation>
    </message>
    <message>
        <source>（指定なし）</source>
        <translation>(not given)</translation>
    </message>
    <message>
        <source>千円</source>
        <translation>thousand yen</translation>
    </message>
    <message>
        <source>㎡</source>
        <translation>㎡</translation>
    </message>
    <message>
        <source>表をコピー(&amp;C)</source>
        <translation>&amp;Copy table</translation>
    </message>
    <message>
        <source>空欄なら本日 %1</source>
        <translation>blank: today, %1</translation>
    </message>
    <message>
        <source>入力を直すと計算します</source>
        <translation>The table is computed once the entries are corrected.</translation>
    </message>
    <message>
        <source>計算できません: %1</source>
        <translation>Cannot compute: %1</translation>
    </message>
    <message>
        <source>現行の税制による比較表(&amp;T)</source>
        <translation>Comparison &amp;table under current law</translation>
    </message>
    <message>
        <source>住まなくなった日(&amp;O)</source>
        <translation>M&amp;oved out</translation>
    </message>
    <message>
        <source>相続開始日(&amp;I)</source>
        <translation>&amp;Inheritance began</translation>
    </message>
    <message>
        <source>取得費に加算する相続税額・千円(&amp;X)</source>
        <translation>Inheritance ta&amp;x added to the cost, thousand yen</translation>
    </message>
    <message>
        <source>相続人の数(&amp;H)</source>
        <translation>&amp;Heirs</translation>
    </message>
    <message>
        <source>買主が配偶者・親族など特別の関係がある者(&amp;R)</source>
        <translation>The buyer is the spouse, a &amp;relative or another related person</translation>
    </message>
    <message>
        <source>相続した空き家の特別控除を使う(&amp;V)</source>
        <translation>Special deduction for an inherited &amp;vacant home</translation>
    </message>
    <message>
        <source>取得日（被相続人の取得日）(&amp;A)</source>
        <translation>&amp;Acquired (the decedent&apos;s day)</translation>
    </message>
    <message>
        <source>取得日（贈与者の取得日）(&amp;A)</source>
        <translation>&amp;Acquired (the donor&apos;s day)</translation>
    </message>
    <message>
        <source>相続税額は千円単位の整数（12桁まで）で入力してください</source>
        <translation>Enter the inheritance tax as whole thousands of yen (up to 12 digits)</translation>
    </message>
    <message>
        <source>年は西暦4桁で入力してください（例 2024）</source>
        <translation>Enter the year as four digits (for example 2024)</translation>
    </message>
    <message>
        <source>相続人の数は1から1000までの整数で入力してください</source>
        <translation>Enter the number of heirs as a whole number from 1 to 1000</translation>
    </message>
    <message>
        <source>売主の状況（任意）</source>
        <translation>The seller&apos;s situation (optional)</translation>
    </message>
    <message>
        <source>購入</source>
        <translation>Purchase</translation>
    </message>
    <message>
        <source>相続</source>
        <translation>Inheritance</translation>
    </message>
    <message>
        <source>贈与</source>
        <translation>Gift</translation>
    </message>
    <message>
        <source>取得の方法(&amp;W)</source>
        <translation>Ho&amp;w acquired</translation>
    </message>
    <message>
        <source>共有者の持分(&amp;P)</source>
        <translation>Owners&apos; shares of the &amp;property</translation>
    </message>
    <message>
        <source>持分は 1/2,1/2 のように分数をカンマで区切って入力してください（4人まで）</source>
        <translation>Enter the shares as fractions separated by commas, like 1/2,1/2 (four owners at most)</translation>
    </message>
    <message>
        <source>売った家の住宅ローン残高・千円(&amp;L)</source>
        <translation>&amp;Loan balance on the home sold, thousand yen</translation>
    </message>
    <message>
        <source>課税所得金額（損益通算前）・千円(&amp;G)</source>
        <translation>Taxable income before offsettin&amp;g losses, thousand yen</translation>
    </message>
    <message>
        <source>政令指定都市に住んでいる(&amp;D)</source>
        <translation>Lives in a &amp;designated city</translation>
    </message>
    <message>
        <source>買換資産を10年以上の住宅ローンで取得(&amp;E)</source>
        <translation>R&amp;eplacement home bought with a housing loan of 10 years or more</translation>
    </message>
    <message>
        <source>千円単位の整数（12桁まで）で入力してください</source>
        <translation>Enter whole thousands of yen (up to 12 digits).</translation>
    </message>
    <message>
        <source>税額の内訳を表示(&amp;U)</source>
        <translation>Show what the tax is made &amp;up of</translation>
    </message>
    <message>
        <source>この事例ファイルの読めなかった詳細（日付・建物）の行は, ここで入力した詳細で置き換えます.</source>
        <translation>The details line of this case file (dates, building) that could not be read is replaced by the details entered here.</translation>
    </message>
    <message>
        <source>申告用の数字(&amp;F)</source>
        <translation>&amp;Figures for the return</translation>
    </message>
    <message>
        <source>報告書に申告用の数字を付ける</source>
        <translation>Add the figures for the return to the report</translation>
    </message>
    <message>
        <source>共有者は%1人までです（%2人分の持分が入力されています）</source>
        <translation>There can be at most %1 owners (%2 shares were entered)</translation>
    </message>
    <message>
        <source>本体の「入力」→「前提条件」で変更します</source>
        <translation>Changed in the main window: Input, Enter amounts</translation>
    </message>
    <message>
        <source>建物の建築年（取得費が不明なとき）(&amp;J)</source>
        <translation>Year built (when its cost is not known)</translation>
    </message>
    <message>
        <source>建物の床面積・㎡(&amp;Z)</source>
        <translation>Floor si&amp;ze, m²</translation>
    </message>
    <message>
        <source>建築年は西暦4桁で入力してください（例 1995）</source>
        <translation>Enter the year built as four digits (e.g. 1995)</translation>
    </message>
    <message>
        <source>床面積は㎡で、小数2桁までの数で入力してください（例 120.5）</source>
        <translation>Enter the floor area in m² with at most two decimals (e.g. 120.5)</translation>
    </message>
    <message>
        <source>中古で購入した建物（建築から取得までの償却費を引く）</source>
        <translation>Bought used (less the depreciation from construction to purchase)</translation>
    </message>
    <message>
        <source>特別控除（%1）を最後に使った年(&amp;Y)</source>
        <translation>Last &amp;year the special deduction (%1) was used</translation>
    </message>
    <message>
        <source>特別控除（%1）を受けない(&amp;N)</source>
        <translation>&amp;No special deduction (%1) claimed</translation>
    </message>
</context>
<context>
    <name>quovel::MoveGroup</name>
    <message>
        <source>住み替え（新居の住宅ローン控除・任意）</source>
        <translation>The move (the new home&apos;s loan credit, optional)</translation>
    </message>
    <message>
        <source>新居の入居日(&amp;C)</source>
        <translation>New home moved in</translation>
    </message>
    <message>
        <source>借入金額・千円</source>
        <translation>Loan, thousand yen</translation>
    </message>
    <message>
        <source>借入金利・%</source>
        <translation>Loan rate, %</translation>
    </message>
    <message>
        <source>返済期間・年</source>
        <translation>Term, years</translation>
    </message>
    <message>
        <source>各年の所得税額・千円</source>
        <translation>Income tax each year, thousand yen</translation>
    </message>
    <message>
        <source>千円</source>
        <translation>thousand yen</translation>
    </message>
    <message>
        <source>認定住宅</source>
        <translation>Certified home</translation>
    </message>
    <message>
        <source>ZEH水準省エネ住宅</source>
        <translation>ZEH-level home</translation>
    </message>
    <message>
        <source>省エネ基準適合住宅</source>
        <translation>Energy-standard home</translation>
    </message>
    <message>
        <source>その他の住宅</source>
        <translation>Other home</translation>
    </message>
    <message>
        <source>新居の区分</source>
        <translation>New home&apos;s class</translation>
    </message>
    <message>
        <source>既存住宅（中古）</source>
        <translation>Existing (used) home</translation>
    </message>
    <message>
        <source>子育て・若者夫婦世帯</source>
        <translation>Household with a child or a young couple</translation>
    </message>
    <message>
        <source>元利均等</source>
        <translation>Equal payments</translation>
    </message>
    <message>
        <source>元金均等</source>
        <translation>Equal principal</translation>
    </message>
    <message>
        <source>返済方法</source>
        <translation>Repayment</translation>
    </message>
    <message>
        <source>譲渡の扱いと住宅ローン控除</source>
        <translation>Treatments of the sale and the loan credit</translation>
    </message>
    <message>
        <source>住宅ローン控除の年ごとの額</source>
        <translation>The loan credit year by year</translation>
    </message>
    <message>
        <source>YYYY-MM-DD の形で、実在する日付を入力してください（例 2025-04-01）</source>
        <translation>Enter a real date as YYYY-MM-DD (for example 2025-04-01).</translation>
    </message>
    <message>
        <source>返済期間は1から50までの整数（年）で入力してください</source>
        <translation>Enter the term as a whole number of years from 1 to 50.</translation>
    </message>
    <message>
        <source>千円単位の整数（12桁まで）で入力してください</source>
        <translation>Enter whole thousands of yen (up to 12 digits).</translation>
    </message>
    <message>
        <source>金利は 0.8 のように%の数で入力してください</source>
        <translation>Enter the rate in percent, such as 0.8.</translation>
    </message>
    <message>
        <source>住み替えを計算できません: %1</source>
        <translation>The move cannot be computed: %1</translation>
    </message>
</context>
<context>
    <name>quovel::OwnersEditor</name>
    <message>
        <source>取得日</source>
        <translation>Acquired</translation>
    </message>
    <message>
        <source>入居日</source>
        <translation>Moved in</translation>
    </message>
    <message>
        <source>住まなくなった日</source>
        <translation>Moved out</translation>
    </message>
    <message>
        <source>特別控除を最後に使った年</source>
        <translation>Last year the special deduction was used</translation>
    </message>
    <message>
        <source>共有者ごとの状況（空欄は上の入力のまま）</source>
        <translation>Each co-owner&apos;s situation (empty: as entered above)</translation>
    </message>
    <message>
        <source>共有者</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>取得の方法</source>
        <translation>Acquired by</translation>
    </message>
    <message>
        <source>特別控除</source>
        <translation>Deduction</translation>
    </message>
    <message>
        <source>共有者%1</source>
        <translation>Owner %1</translation>
    </message>
    <message>
        <source>%1の%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>上の入力のまま</source>
        <translation>As above</translation>
    </message>
    <message>
        <source>購入</source>
        <translation>Purchase</translation>
    </message>
    <message>
        <source>相続</source>
        <translation>Inheritance</translation>
    </message>
    <message>
        <source>贈与</source>
        <translation>Gift</translation>
    </message>
    <message>
        <source>%1の取得の方法</source>
        <translation>%1: acquired by</translation>
    </message>
    <message>
        <source>受ける</source>
        <translation>Claimed</translation>
    </message>
    <message>
        <source>受けない</source>
        <translation>Not claimed</translation>
    </message>
    <message>
        <source>YYYY-MM-DD の形で、実在する日付を入力してください（例 2012-04-01）</source>
        <translation>Enter a real date as YYYY-MM-DD (for example 2012-04-01).</translation>
    </message>
    <message>
        <source>年は西暦4桁で入力してください（例 2024）</source>
        <translation>Enter the year as four digits (for example 2024)</translation>
    </message>
    <message>
        <source>総所得金額（千円）</source>
        <translation>Total income (thousand yen)</translation>
    </message>
    <message>
        <source>課税所得金額（千円）</source>
        <translation>Taxable income (thousand yen)</translation>
    </message>
    <message>
        <source>住宅ローン残高（千円）</source>
        <translation>Loan balance (thousand yen)</translation>
    </message>
    <message>
        <source>買換資産の住宅ローン</source>
        <translation>Loan on the new home</translation>
    </message>
    <message>
        <source>あり</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>No</translation>
    </message>
    <message>
        <source>%1の買換資産の住宅ローン</source>
        <translation>%1: loan on the new home</translation>
    </message>
    <message>
        <source>千円単位の0以上の整数で入力してください（例 6000）</source>
        <translation>Enter a whole number of thousands of yen, 0 or more (for example 6000)</translation>
    </message>
    <message>
        <source>%1の特別控除（%2）</source>
        <translation>%1: special deduction (%2)</translation>
    </message>
</context>
<context>
    <name>quovel::ReturnView</name>
    <message>
        <source>申告用の数字</source>
        <translation>Figures for the return</translation>
    </message>
    <message>
        <source>最も有利な方式</source>
        <translation>The best applicable regime</translation>
    </message>
    <message>
        <source>申告する方式(&amp;G)</source>
        <translation>Re&amp;gime to file</translation>
    </message>
    <message>
        <source>項目</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>金額（円）・内容</source>
        <translation>Amount (yen) or text</translation>
    </message>
    <message>
        <source>備考</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>表をコピー(&amp;C)</source>
        <translation>Co&amp;py table</translation>
    </message>
    <message>
        <source>比較表が計算できないため、申告用の数字はありません</source>
        <translation>No figures for the return while the comparison cannot be computed</translation>
    </message>
</context>
<context>
    <name>quovel::WhatIfWindow</name>
    <message>
        <source>（適用なし）</source>
        <translation> (does not apply)</translation>
    </message>
    <message>
        <source>図を保存(&amp;P)...</source>
        <translation>Save &amp;picture...</translation>
    </message>
    <message>
        <source>CSVを保存(&amp;C)...</source>
        <translation>Save CS&amp;V...</translation>
    </message>
    <message>
        <source>金額(&amp;F)</source>
        <translation>&amp;Amount</translation>
    </message>
    <message>
        <source>開始(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>終了(&amp;E)</source>
        <translation>&amp;End</translation>
    </message>
    <message>
        <source>刻み(&amp;T)</source>
        <translation>S&amp;tep</translation>
    </message>
    <message>
        <source>税制(&amp;R)</source>
        <translation>&amp;Rules</translation>
    </message>
    <message>
        <source>（千円）</source>
        <translation>(thousand yen)</translation>
    </message>
    <message>
        <source>開始・終了・刻みは千円単位の整数で入力してください</source>
        <translation>Enter start, end and step as whole thousands of yen.</translation>
    </message>
    <message>
        <source>点の数が多すぎます: %1（この画面では%2まで。刻みを大きくしてください）</source>
        <translation>Too many points: %1 (this window draws up to %2; take a larger step).</translation>
    </message>
    <message>
        <source>この範囲では変わりません</source>
        <translation>The best regime does not change in this range.</translation>
    </message>
    <message>
        <source>%1点</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>%1 %2千円:</source>
        <translation>%1 %2 thousand yen:</translation>
    </message>
    <message>
        <source>最も有利: %1</source>
        <translation>best: %1</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <comment>between the readout&apos;s parts</comment>
        <translation>   </translation>
    </message>
    <message>
        <source>保存できる計算結果がありません: %1</source>
        <translation>Nothing to save: %1</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>End</translation>
    </message>
    <message>
        <source>刻み</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>税額のグラフ</source>
        <translation>Chart of the tax</translation>
    </message>
    <message>
        <source>グラフの読み取り（千円）</source>
        <translation>Reading of the chart (thousand yen)</translation>
    </message>
    <message>
        <source>千円</source>
        <translation>thousand yen</translation>
    </message>
    <message>
        <source>有利な区分が変わる金額(&amp;X)</source>
        <translation>A&amp;mounts where the best regime changes</translation>
    </message>
    <message>
        <source>%1は千円単位の整数で入力してください</source>
        <translation>%1 must be a whole number of thousands of yen</translation>
    </message>
    <message>
        <source>税額（千円）、%1 %2 から %3 まで</source>
        <translation>Tax (thousand yen), %1 from %2 to %3</translation>
    </message>
    <message>
        <source>%1 から %2</source>
        <comment>a regime&apos;s tax at the range&apos;s start and end</comment>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>有利な区分はこの範囲では変わりません</source>
        <translation>The best regime does not change in this range</translation>
    </message>
    <message>
        <source>有利な区分が変わる金額: %1</source>
        <translation>The best regime changes at: %1</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between the crossings</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>←→キーで点を選ぶと、その点の税額を読み上げます</source>
        <translation>Left and Right choose a point and read its taxes</translation>
    </message>
    <message>
        <source>グラフにポインタを置くか、グラフで←→キーを押すと、その金額の税額がここに出ます</source>
        <translation>Point at the chart, or press Left or Right on it, to see the taxes at that amount here</translation>
    </message>
    <message>
        <source>条件を変えた試算</source>
        <translation>What-if</translation>
    </message>
    <message>
        <source>計算できません: %1</source>
        <translation>Cannot compute: %1</translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <comment>between the status&apos;s parts</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>差引（譲渡の税額−住宅ローン控除、千円）、%1 %2 から %3 まで</source>
        <translation>Net of the sale&apos;s tax less the loan credit (thousand yen), %1 from %2 to %3</translation>
    </message>
</context>
</TS>

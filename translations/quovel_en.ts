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
        <translation>&amp;Compare with today's law...</translation>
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
</TS>

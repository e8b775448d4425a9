<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>tarnel::MainWindow</name>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤销(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>重做(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>支持 Tarnel(&amp;S)…</source>
        <translation>&amp;Support Tarnel…</translation>
    </message>
    <message>
        <source>任务(&amp;T)</source>
        <translation>&amp;Tasks</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>打开(&amp;O)…</source>
        <translation>&amp;Open…</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>另存为(&amp;A)…</source>
        <translation>Save &amp;As…</translation>
    </message>
    <message>
        <source>另存为新项目(&amp;W)…</source>
        <translation>Save As Ne&amp;w Project…</translation>
    </message>
    <message>
        <source>还原(&amp;R)</source>
        <translation>&amp;Revert</translation>
    </message>
    <message>
        <source>导出 xls(&amp;X)…</source>
        <translation>E&amp;xport xls…</translation>
    </message>
    <message>
        <source>导出图片(&amp;I)…</source>
        <translation>Export &amp;Image…</translation>
    </message>
    <message>
        <source>导出 PDF(&amp;D)…</source>
        <translation>Export P&amp;DF…</translation>
    </message>
    <message>
        <source>打印(&amp;P)…</source>
        <translation>&amp;Print…</translation>
    </message>
    <message>
        <source>合并其他 .trl(&amp;M)…</source>
        <translation>&amp;Merge Other .trl…</translation>
    </message>
    <message>
        <source>退出(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Tarnel - </source>
        <translation>Tarnel - </translation>
    </message>
    <message>
        <source>未命名.trl</source>
        <translation>Untitled.trl</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>放大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>缩小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>适合窗口(&amp;W)</source>
        <translation>Fit to &amp;Window</translation>
    </message>
    <message>
        <source>转到今天(&amp;T)</source>
        <translation>Go to &amp;Today</translation>
    </message>
    <message>
        <source>查找(&amp;F)…</source>
        <translation>&amp;Find…</translation>
    </message>
    <message>
        <source>键盘快捷键(&amp;K)…</source>
        <translation>&amp;Keyboard Shortcuts…</translation>
    </message>
    <message>
        <source>最近打开的文件(&amp;E)</source>
        <translation>Recent Fil&amp;es</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(None)</translation>
    </message>
    <message>
        <source>移除已不存在的文件(&amp;R)</source>
        <translation>&amp;Remove Files That Are Gone</translation>
    </message>
    <message>
        <source>清除列表(&amp;C)</source>
        <translation>&amp;Clear List</translation>
    </message>
    <message>
        <source>图例(&amp;L)…</source>
        <translation>&amp;Legend…</translation>
    </message>
    <message>
        <source>关于 Tarnel(&amp;A)…</source>
        <translation>&amp;About Tarnel…</translation>
    </message>
    <message>
        <source>导入 Microsoft Project XML(&amp;J)…</source>
        <translation>Import Microsoft Pro&amp;ject XML…</translation>
    </message>
    <message>
        <source>导出 Microsoft Project XML(&amp;L)…</source>
        <translation>Export Microsoft Project XM&amp;L…</translation>
    </message>
</context>
<context>
    <name>tarnel::DocumentUi</name>
    <message>
        <source>确定删除这份恢复副本吗？其中未保存的修改将无法找回。</source>
        <translation>Delete this recovery copy? The unsaved changes in it cannot be brought back.</translation>
    </message>
    <message>
        <source>打开的文件中有无法使用的前置任务序号，已经删除：</source>
        <translation>The opened file had predecessor numbers that cannot be used; they were removed: </translation>
    </message>
    <message>
        <source>前置任务没有修改：</source>
        <translation>Predecessors not changed: </translation>
    </message>
    <message>
        <source>正在保存…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>正在读入…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>请先选中任务行！</source>
        <translation>Please select a task row first!</translation>
    </message>
    <message>
        <source>已经是顶级任务，不能再提高层级！</source>
        <translation>This is already a top-level task; it cannot move up a level!</translation>
    </message>
    <message>
        <source>该任务为第一行，无法移入到上一兄弟任务之下！</source>
        <translation>This is the first task at its level; it cannot move under a previous sibling!</translation>
    </message>
    <message>
        <source>任务的嵌套不能超过 1000 层，无法移动。</source>
        <translation>Tasks cannot be nested more than 1000 levels deep; the task was not moved.</translation>
    </message>
    <message>
        <source>任务的嵌套不能超过 1000 层，无法添加子任务。</source>
        <translation>Tasks cannot be nested more than 1000 levels deep; no subtask was added.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tarnel - </source>
        <translation>Tarnel - </translation>
    </message>
    <message>
        <source>未命名.trl</source>
        <translation>Untitled.trl</translation>
    </message>
    <message>
        <source>（未保存）</source>
        <translation> (unsaved)</translation>
    </message>
    <message>
        <source>您当前的项目计划已经修改，您确定放弃保存吗？</source>
        <translation>Your project plan has been modified. Do you really want to discard the changes?</translation>
    </message>
    <message>
        <source>您当前的项目计划已经修改，您确定放弃保存、并打开新的文件吗？</source>
        <translation>Your project plan has been modified. Do you really want to discard the changes and open the new file?</translation>
    </message>
    <message>
        <source>您当前的项目计划已经修改，您确定放弃在合入前进行保存吗？</source>
        <translation>Your project plan has been modified. Do you really want to merge without saving first?</translation>
    </message>
    <message>
        <source>打开项目文件</source>
        <translation>Open Project File</translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>打开文件失败：</source>
        <translation>Opening the file failed: </translation>
    </message>
    <message>
        <source>已完成文件读入！</source>
        <translation>The file has been read.</translation>
    </message>
    <message>
        <source>保存当前项目到文件</source>
        <translation>Save Current Project to File</translation>
    </message>
    <message>
        <source>另存当前项目到文件</source>
        <translation>Save Current Project As</translation>
    </message>
    <message>
        <source>另存当前项目为新项目，并保存到文件</source>
        <translation>Save Current Project as a New Project</translation>
    </message>
    <message>
        <source>无法保存文件</source>
        <translation>Cannot save the file</translation>
    </message>
    <message>
        <source>保存文件错误：</source>
        <translation>Error saving the file: </translation>
    </message>
    <message>
        <source>请先打开文件</source>
        <translation>Please open a file first</translation>
    </message>
    <message>
        <source>合入项目文件</source>
        <translation>Merge Project File</translation>
    </message>
    <message>
        <source>注意：您正在合入“{0}”。合入.trl过程，只会合入新增行，以及任务名称、实际开始、实际结束的修改！</source>
        <translation>Note: you are merging “{0}”. Merging a .trl file only brings in added rows and changes of task names, actual starts and actual ends!</translation>
    </message>
    <message>
        <source>导出当前项目数据为Excel格式</source>
        <translation>Export Current Project Data as Excel</translation>
    </message>
    <message>
        <source>导出成功！</source>
        <translation>Export succeeded!</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export Image</translation>
    </message>
    <message>
        <source>导出 PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>项目文件已被其他程序删除或移走。保存时会重新写入。</source>
        <translation>Another program deleted or moved the project file. Saving writes it again.</translation>
    </message>
    <message>
        <source>项目文件已被其他程序修改，而您的修改尚未保存。要放弃您的修改、重新读入文件吗？选择“取消”保留您的修改。</source>
        <translation>Another program changed the project file, and your changes are not saved. Discard your changes and read the file again? Choose “Cancel” to keep your changes.</translation>
    </message>
    <message>
        <source>项目文件已被其他程序修改。要重新读入文件吗？</source>
        <translation>Another program changed the project file. Read it again?</translation>
    </message>
    <message>
        <source>文件已被其他程序修改，您确定要用当前的项目覆盖它吗？</source>
        <translation>Another program changed the file. Do you want to write over it with the project as it is here?</translation>
    </message>
    <message>
        <source>这份恢复副本无法读取，已移到：</source>
        <translation>This recovery copy cannot be read; it was moved to: </translation>
    </message>
    <message>
        <source>导入 Microsoft Project XML</source>
        <translation>Import Microsoft Project XML</translation>
    </message>
    <message>
        <source>导入失败：</source>
        <translation>Import failed: </translation>
    </message>
    <message>
        <source>导入完成。以下内容没有照原样导入：</source>
        <translation>Imported. These were not taken as they were:</translation>
    </message>
    <message>
        <source>导出为 Microsoft Project XML</source>
        <translation>Export as Microsoft Project XML</translation>
    </message>
    <message>
        <source>正在导出…</source>
        <translation>Exporting…</translation>
    </message>
    <message>
        <source>汇总任务不能是里程碑。</source>
        <translation>A summary task cannot be a milestone.</translation>
    </message>
</context>
<context>
    <name>tarnel::EmptyableDateEdit</name>
    <message>
        <source>无法识别日期“%1”，日期仍为空。</source>
        <translation>“%1” is not a date; the date stays empty.</translation>
    </message>
    <message>
        <source>这个日期不能为空，仍为 %1。</source>
        <translation>This date cannot be empty; it stays %1.</translation>
    </message>
    <message>
        <source>无法识别日期“%1”，仍为 %2。</source>
        <translation>“%1” is not a date; the date stays %2.</translation>
    </message>
    <message>
        <source>年/月/日</source>
        <translation>yyyy/mm/dd</translation>
    </message>
    <message>
        <source>清除日期</source>
        <translation>Clear date</translation>
    </message>
    <message>
        <source>输入日期，如 2027/01/04、1/4 或 +3；Alt+↓ 打开日历</source>
        <translation>Type a date such as 2027/01/04, 1/4 or +3; Alt+↓ opens the calendar</translation>
    </message>
    <message>
        <source>选择日期</source>
        <translation>Choose date</translation>
    </message>
</context>
<context>
    <name>tarnel::TaskTreeView</name>
    <message>
        <source>任务表</source>
        <translation>Tasks</translation>
    </message>
</context>
<context>
    <name>tarnel::TaskTableModel</name>
    <message>
        <source>计划天数是 %1，小于 0.01，表中显示为 0.01。</source>
        <translation>Planned days are %1, less than 0.01; the table shows 0.01.</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No</translation>
    </message>
    <message>
        <source>任务</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>计划天数</source>
        <translation>Planned days</translation>
    </message>
    <message>
        <source>资源</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>前置任务序号</source>
        <translation>Predecessors</translation>
    </message>
    <message>
        <source>计划开始日期</source>
        <translation>Planned start date</translation>
    </message>
    <message>
        <source>计划开始时间</source>
        <translation>Planned start time</translation>
    </message>
    <message>
        <source>实际开始日期</source>
        <translation>Actual start date</translation>
    </message>
    <message>
        <source>实际开始时间</source>
        <translation>Actual start time</translation>
    </message>
    <message>
        <source>实际结束日期</source>
        <translation>Actual end date</translation>
    </message>
    <message>
        <source>实际结束时间</source>
        <translation>Actual end time</translation>
    </message>
    <message>
        <source>延期天数</source>
        <translation>Delay days</translation>
    </message>
    <message>
        <source>预估开始日期</source>
        <translation>Forecast start date</translation>
    </message>
    <message>
        <source>预估开始时间</source>
        <translation>Forecast start time</translation>
    </message>
    <message>
        <source>预估结束日期</source>
        <translation>Forecast end date</translation>
    </message>
    <message>
        <source>预估结束时间</source>
        <translation>Forecast end time</translation>
    </message>
    <message>
        <source>预估天数</source>
        <translation>Forecast days</translation>
    </message>
    <message>
        <source>Old Value: </source>
        <translation>Old Value: </translation>
    </message>
    <message>
        <source>New Row Merged in</source>
        <translation>New Row Merged in</translation>
    </message>
    <message>
        <source>完成 %</source>
        <translation>% Complete</translation>
    </message>
    <message>
        <source>里程碑</source>
        <translation>Milestone</translation>
    </message>
</context>
<context>
    <name>tarnel::Document</name>
    <message>
        <source>{0} 个序号，来自任务 {1} 等 {2} 个任务</source>
        <translation>{0} numbers, from tasks {1} and others, {2} tasks in all</translation>
    </message>
    <message>
        <source>{0} 个序号，来自任务 {1}</source>
        <translation>{0} numbers, from tasks {1}</translation>
    </message>
    <message>
        <source>“{0}”不是前置任务。前置任务是用逗号分隔的任务序号，每个序号后可带连接类型 FS、SS、FF 或 SF 和以工作日计的间隔，如 3,5SS+2,7FF-1,12FS+0.5。</source>
        <translation>“{0}” is not a predecessor. Predecessors are task numbers separated by commas, each optionally followed by a link type FS, SS, FF or SF and a lag in working days, as in 3,5SS+2,7FF-1,12FS+0.5.</translation>
    </message>
    <message>
        <source>任务 {0} 不存在。</source>
        <translation>Task {0} does not exist.</translation>
    </message>
    <message>
        <source>任务 {0} 就是这个任务，任务不能排在自己之后。</source>
        <translation>Task {0} is this task; a task cannot follow itself.</translation>
    </message>
    <message>
        <source>任务 {0} 是这个任务的上级任务，任务不能排在自己的上级任务之后。</source>
        <translation>Task {0} is this task's parent; a task cannot follow its parent.</translation>
    </message>
    <message>
        <source>任务 {0} 是这个任务的子任务，任务不能排在自己的子任务之后。</source>
        <translation>Task {0} is a subtask of this task; a task cannot follow its subtask.</translation>
    </message>
    <message>
        <source>任务 {0} 已经排在这个任务之后，再连接会形成循环。</source>
        <translation>Task {0} already follows this task; the link would make a loop.</translation>
    </message>
    <message>
        <source>修改任务名称</source>
        <translation>Change Task Name</translation>
    </message>
    <message>
        <source>修改计划天数</source>
        <translation>Change Planned Days</translation>
    </message>
    <message>
        <source>修改前置任务</source>
        <translation>Change Predecessors</translation>
    </message>
    <message>
        <source>修改计划开始日期</source>
        <translation>Change Planned Start Date</translation>
    </message>
    <message>
        <source>修改计划开始时间</source>
        <translation>Change Planned Start Time</translation>
    </message>
    <message>
        <source>修改实际开始日期</source>
        <translation>Change Actual Start Date</translation>
    </message>
    <message>
        <source>修改实际开始时间</source>
        <translation>Change Actual Start Time</translation>
    </message>
    <message>
        <source>修改实际结束日期</source>
        <translation>Change Actual End Date</translation>
    </message>
    <message>
        <source>修改实际结束时间</source>
        <translation>Change Actual End Time</translation>
    </message>
    <message>
        <source>修改任务</source>
        <translation>Change Task</translation>
    </message>
    <message>
        <source>修改项目开始日期</source>
        <translation>Change Project Start Date</translation>
    </message>
    <message>
        <source>修改我的开始日期</source>
        <translation>Change My Start Date</translation>
    </message>
    <message>
        <source>修改计划结束日期</source>
        <translation>Change Planned End Date</translation>
    </message>
    <message>
        <source>修改资源</source>
        <translation>Change Resources</translation>
    </message>
    <message>
        <source>设为工作日</source>
        <translation>Make Working Day</translation>
    </message>
    <message>
        <source>设为休息日</source>
        <translation>Make Day Off</translation>
    </message>
    <message>
        <source>清除日期设置</source>
        <translation>Clear Day Setting</translation>
    </message>
    <message>
        <source>添加任务</source>
        <translation>Add Task</translation>
    </message>
    <message>
        <source>添加子任务</source>
        <translation>Add Subtask</translation>
    </message>
    <message>
        <source>删除任务</source>
        <translation>Remove Task</translation>
    </message>
    <message>
        <source>提高层级</source>
        <translation>Outdent</translation>
    </message>
    <message>
        <source>降低层级</source>
        <translation>Indent</translation>
    </message>
    <message>
        <source>移动任务</source>
        <translation>Move Task</translation>
    </message>
    <message>
        <source>合入项目文件</source>
        <translation>Merge Project File</translation>
    </message>
    <message>
        <source>任务的嵌套超过 {0} 层（在 rows[{1}] 之下），无法保存</source>
        <translation>Tasks are nested more than {0} levels deep (below rows[{1}]) and cannot be saved</translation>
    </message>
    <message>
        <source>无法读取“{0}”：{1}</source>
        <translation>Cannot read “{0}”: {1}</translation>
    </message>
    <message>
        <source>无法写入“{0}”：{1}</source>
        <translation>Cannot write “{0}”: {1}</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>文件超过 1 GiB，不是项目文件</source>
        <translation>the file is larger than 1 GiB, so it is not a project file</translation>
    </message>
    <message>
        <source>不是有效的 JSON：文件是空的</source>
        <translation>Not valid JSON: the file is empty</translation>
    </message>
    <message>
        <source>不是有效的 JSON：第 {0} 个字节处{1}</source>
        <translation>Not valid JSON at byte {0}: {1}</translation>
    </message>
    <message>
        <source>在 JSON 值之后还有多余的内容</source>
        <translation>there is more content after the JSON value</translation>
    </message>
    <message>
        <source>的内容不是有效的值</source>
        <translation>the content is not a valid value</translation>
    </message>
    <message>
        <source>缺少用引号括起的键名</source>
        <translation>a quoted key name is missing</translation>
    </message>
    <message>
        <source>缺少键名后的冒号</source>
        <translation>the colon after the key name is missing</translation>
    </message>
    <message>
        <source>缺少逗号或右花括号“}”</source>
        <translation>a comma or a closing brace “}” is missing</translation>
    </message>
    <message>
        <source>缺少逗号或右方括号“]”</source>
        <translation>a comma or a closing bracket “]” is missing</translation>
    </message>
    <message>
        <source>\u 转义后的十六进制数字不正确</source>
        <translation>the hexadecimal digits after \u are wrong</translation>
    </message>
    <message>
        <source>\u 转义的代理对不正确</source>
        <translation>the surrogate pair of a \u escape is wrong</translation>
    </message>
    <message>
        <source>有无效的转义字符</source>
        <translation>there is an invalid escape character</translation>
    </message>
    <message>
        <source>文本缺少结尾的引号</source>
        <translation>a text lacks its closing quotation mark</translation>
    </message>
    <message>
        <source>有不是 UTF-8 编码的字节</source>
        <translation>there is a byte that is not UTF-8</translation>
    </message>
    <message>
        <source>的数字超出了可以表示的范围</source>
        <translation>a number is beyond the range that can be represented</translation>
    </message>
    <message>
        <source>小数点后缺少数字</source>
        <translation>digits are missing after the decimal point</translation>
    </message>
    <message>
        <source>指数缺少数字</source>
        <translation>the exponent has no digits</translation>
    </message>
    <message>
        <source>有语法错误</source>
        <translation>there is a syntax error</translation>
    </message>
    <message>
        <source>有一个 NUL 字节（0x00）</source>
        <translation>there is a NUL byte (0x00)</translation>
    </message>
    <message>
        <source>的文本中有未转义的控制字符 U+{0}</source>
        <translation>a text holds the unescaped control character U+{0}</translation>
    </message>
    <message>
        <source>项目文件</source>
        <translation>The project file</translation>
    </message>
    <message>
        <source>任务 {0}（{1}）</source>
        <translation>Task {0} ({1})</translation>
    </message>
    <message>
        <source>任务（{0}）</source>
        <translation>Task ({0})</translation>
    </message>
    <message>
        <source>{0}缺少键“{1}”</source>
        <translation>{0} lacks the key “{1}”</translation>
    </message>
    <message>
        <source>{0}的键“{1}”应为{2}，实为{3}</source>
        <translation>{0}: the key “{1}” should be {2} but is {3}</translation>
    </message>
    <message>
        <source>{0}的键“{1}”应为 {2} 到 {3} 之间的数，实为 {4}</source>
        <translation>{0}: the key “{1}” should be a number from {2} to {3} but is {4}</translation>
    </message>
    <message>
        <source>{0}的键“prevLinks”第 {1} 项应为含整数“no”、类型“type”（FS、SS、FF 或 SF）和数字“lag”的对象</source>
        <translation>{0}: entry {1} of the key “prevLinks” should be an object with an integer “no”, a type “type” (FS, SS, FF or SF) and a number “lag”</translation>
    </message>
    <message>
        <source>{0}的键“{1}”应为整数，实为 {2}</source>
        <translation>{0}: the key “{1}” should be an integer but is {2}</translation>
    </message>
    <message>
        <source>{0}的键“{1}”中有无效的 Unicode 字符</source>
        <translation>{0}: the key “{1}” holds an invalid Unicode character</translation>
    </message>
    <message>
        <source>{0} 应为任务对象，实为{1}</source>
        <translation>{0} should be a task object but is {1}</translation>
    </message>
    <message>
        <source>任务的嵌套超过 {0} 层（在 rows[{1}] 之下），无法读取</source>
        <translation>Tasks are nested more than {0} levels deep (below rows[{1}]) and cannot be read</translation>
    </message>
    <message>
        <source>项目文件的键“{0}”中“{1}”的值应为文本，实为{2}</source>
        <translation>The project file: in the key “{0}”, the value of “{1}” should be a text but is {2}</translation>
    </message>
    <message>
        <source>项目文件的键“{0}”中有无效的 Unicode 字符</source>
        <translation>The project file: the key “{0}” holds an invalid Unicode character</translation>
    </message>
    <message>
        <source>项目文件应为 JSON 对象，实为{0}</source>
        <translation>The project file should be a JSON object but is {0}</translation>
    </message>
    <message>
        <source>布尔值</source>
        <translation>a Boolean</translation>
    </message>
    <message>
        <source>对象</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>数组</source>
        <translation>an array</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>a text</translation>
    </message>
    <message>
        <source>数字</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>整数</source>
        <translation>an integer</translation>
    </message>
    <message>
        <source>未知的值</source>
        <translation>an unknown value</translation>
    </message>
    <message>
        <source>任务 {0} 的“{1}”不是有限的数值，无法写成 JSON</source>
        <translation>The “{1}” of task {0} is not a finite number and cannot be written as JSON</translation>
    </message>
    <message>
        <source>项目的“{0}”不是有限的数值，无法写成 JSON</source>
        <translation>The project's “{0}” is not a finite number and cannot be written as JSON</translation>
    </message>
    <message>
        <source>无法写入“{0}”：文件是只读的</source>
        <translation>Cannot write “{0}”: the file is read-only</translation>
    </message>
    <message>
        <source>无法在文件夹“{0}”中创建文件：{1}</source>
        <translation>Cannot make a file in the folder “{0}”: {1}</translation>
    </message>
    <message>
        <source>没有这个文件或文件夹</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>符号链接的层级太多</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>路径中有一项不是文件夹</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>not enough space on the disk</translation>
    </message>
    <message>
        <source>文件系统是只读的</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>文件名或路径太长</source>
        <translation>the file name or path is too long</translation>
    </message>
    <message>
        <source>{0}与前置任务 {1} 之间的延隔（{2} 天）没有导入</source>
        <translation>{0}: the lag of {2} days after predecessor {1} was not imported</translation>
    </message>
    <message>
        <source>{0}与前置任务 {1} 的关联是“{2}”，改为完成-开始</source>
        <translation>{0}: the link to predecessor {1} was {2}; it became finish-to-start</translation>
    </message>
    <message>
        <source>{0}的前置任务 {1} 会形成循环或是它的上级任务，没有导入</source>
        <translation>{0}: predecessor {1} would close a loop or is one of its parent tasks; not imported</translation>
    </message>
    <message>
        <source>{0}的前置任务（UID {1}）不在文件中，没有导入</source>
        <translation>{0}: the predecessor with UID {1} is not in the file; not imported</translation>
    </message>
    <message>
        <source>{0}的工期“{1}”无法读取，按 {2} 天导入</source>
        <translation>{0}: the duration “{1}” cannot be read; imported as {2} days</translation>
    </message>
    <message>
        <source>{0}的工期是日历时间（{1} 个日历日），按日历换成了 {2} 个工作日</source>
        <translation>{0}: the duration is elapsed time ({1} calendar days); converted through the calendar to {2} working days</translation>
    </message>
    <message>
        <source>{0}的日期限制（类型 {1}）无法保留，没有导入</source>
        <translation>{0}: the date constraint (type {1}) cannot be kept; not imported</translation>
    </message>
    <message>
        <source>不是 Microsoft Project XML 文件：根元素不是 {0} 命名空间的 Project</source>
        <translation>Not a Microsoft Project XML file: the root element is not a Project of the namespace {0}</translation>
    </message>
    <message>
        <source>不是有效的 XML：第 {0} 个字节处{1}</source>
        <translation>Not valid XML: at byte {0}, {1}</translation>
    </message>
    <message>
        <source>任务 {0}“{1}”</source>
        <translation>Task {0} “{1}”</translation>
    </message>
    <message>
        <source>任务的层级超过 {0} 层</source>
        <translation>Tasks nest deeper than {0} levels</translation>
    </message>
    <message>
        <source>日历例外“{0}”不是连续的日期，没有导入</source>
        <translation>The calendar exception “{0}” is not a run of dates; not imported</translation>
    </message>
    <message>
        <source>日历例外“{0}”长于 {1} 天，没有导入</source>
        <translation>The calendar exception “{0}” is longer than {1} days; not imported</translation>
    </message>
    <message>
        <source>没有导入 {0} 个未启用的任务</source>
        <translation>{0} inactive tasks were not imported</translation>
    </message>
    <message>
        <source>没有导入 {0} 个空任务</source>
        <translation>{0} blank tasks were not imported</translation>
    </message>
    <message>
        <source>没有导入项目摘要任务</source>
        <translation>The project summary task was not imported</translation>
    </message>
    <message>
        <source>第 {0} 个任务没有编号（UID）或编号重复</source>
        <translation>Task {0} of the file has no UID, or one another task has</translation>
    </message>
    <message>
        <source>文件声明了实体（ENTITY），不予读取</source>
        <translation>The file declares entities (ENTITY); it is not read</translation>
    </message>
    <message>
        <source>项目日历的工作周不是周一到周五：计划日期范围内不同的日子写成了假日或调休工作日</source>
        <translation>The project calendar's week is not Monday to Friday: within the plan's dates, the days it makes different were written as holidays or extra working days</translation>
    </message>
    <message>
        <source>修改完成百分比</source>
        <translation>Change % complete</translation>
    </message>
    <message>
        <source>取消里程碑</source>
        <translation>Unmark milestone</translation>
    </message>
    <message>
        <source>设为里程碑</source>
        <translation>Mark as milestone</translation>
    </message>
</context>
<context>
    <name>tarnel::ResourceChooserDialog</name>
    <message>
        <source>从名称库中删除“%1”吗？以后所有项目都不再提供这个名称。</source>
        <translation>Delete “%1” from the stored names? No project will offer this name any more.</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>选择资源</source>
        <translation>Choose Resources</translation>
    </message>
    <message>
        <source>输入新的资源名称，按回车添加</source>
        <translation>Type a new resource name and press Return</translation>
    </message>
    <message>
        <source>新的资源名称</source>
        <translation>New resource name</translation>
    </message>
    <message>
        <source>已选的资源</source>
        <translation>Chosen resources</translation>
    </message>
    <message>
        <source>可选的资源</source>
        <translation>Known resources</translation>
    </message>
    <message>
        <source>去掉这个资源</source>
        <translation>Remove this resource</translation>
    </message>
    <message>
        <source>不再提供这个资源名称</source>
        <translation>Stop offering this resource name</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ctrl+回车</source>
        <translation>Ctrl+Return</translation>
    </message>
    <message>
        <source>资源名称“%1”已选上，但未能存为以后可选的名称：名称库正被其他程序使用。</source>
        <translation>“%1” is chosen, but could not be kept as a name to choose later: another program is using the name store.</translation>
    </message>
    <message>
        <source>未能从名称库中去掉“%1”：名称库正被其他程序使用。</source>
        <translation>Could not take “%1” out of the name store: another program is using it.</translation>
    </message>
    <message>
        <source>以前输入的资源名称暂时无法读取：名称库正被其他程序使用。下次打开时会再试。</source>
        <translation>The names entered before cannot be read now: another program is using the name store. They are read again the next time this opens.</translation>
    </message>
</context>
<context>
    <name>tarnel::SponsorDialog</name>
    <message>
        <source>支持 Tarnel</source>
        <translation>Support Tarnel</translation>
    </message>
    <message>
        <source>感谢您使用 Tarnel！

Tarnel 是免费的，这里不出售任何东西，也没有需要解锁的功能。

如果您想支持这个项目：把它推荐给需要制定计划的同事，告诉我们您遇到的问题和希望增加的功能，或者帮助改进翻译和代码。</source>
        <translation>Thank you for using Tarnel!

Tarnel is free: nothing is sold here, and there is nothing to unlock.

If you would like to support the project, recommend it to colleagues who plan projects, tell us about problems you meet and features you would like, or help improve the translation and the code.</translation>
    </message>
</context>
<context>
    <name>tarnel::TrayIcon</name>
    <message>
        <source>显示主窗口</source>
        <translation>Show Main Window</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>tarnel::DiagramTexts</name>
    <message>
        <source>UUID：</source>
        <translation>UUID: </translation>
    </message>
    <message>
        <source>任务：</source>
        <translation>Task: </translation>
    </message>
    <message>
        <source>可开始日期：</source>
        <translation>Can start on: </translation>
    </message>
    <message>
        <source>可开始时间：</source>
        <translation>Can start at: </translation>
    </message>
    <message>
        <source>可结束日期：</source>
        <translation>Can end on: </translation>
    </message>
    <message>
        <source>可结束时间：</source>
        <translation>Can end at: </translation>
    </message>
    <message>
        <source>计划天数：</source>
        <translation>Planned days: </translation>
    </message>
    <message>
        <source>计划日历天数：</source>
        <translation>Planned calendar days: </translation>
    </message>
    <message>
        <source>预估（或实际）开始日期：</source>
        <translation>Forecast (or actual) start date: </translation>
    </message>
    <message>
        <source>预估（或实际）开始时间：</source>
        <translation>Forecast (or actual) start time: </translation>
    </message>
    <message>
        <source>预估（或实际）结束日期：</source>
        <translation>Forecast (or actual) end date: </translation>
    </message>
    <message>
        <source>预估（或实际）结束时间：</source>
        <translation>Forecast (or actual) end time: </translation>
    </message>
    <message>
        <source>预估（或实际）天数：</source>
        <translation>Forecast (or actual) days: </translation>
    </message>
    <message>
        <source>预估（或实际）日历天数：</source>
        <translation>Forecast (or actual) calendar days: </translation>
    </message>
    <message>
        <source>延期：</source>
        <translation>Delay: </translation>
    </message>
    <message>
        <source>（休）</source>
        <translation> (day off)</translation>
    </message>
    <message>
        <source>（作）</source>
        <translation> (working day)</translation>
    </message>
    <message>
        <source>（当前日期）</source>
        <translation>(today)</translation>
    </message>
    <message>
        <source>（项目开始日期）</source>
        <translation>(project start)</translation>
    </message>
    <message>
        <source>（项目计划结束日期）</source>
        <translation>(planned project end)</translation>
    </message>
    <message>
        <source>（我加入的日期）</source>
        <translation>(the day I joined)</translation>
    </message>
    <message>
        <source>（项目可结束日期）</source>
        <translation>(project can end)</translation>
    </message>
    <message>
        <source>（项目预估结束日期）</source>
        <translation>(forecast project end)</translation>
    </message>
    <message>
        <source>一月</source>
        <translation>January</translation>
    </message>
    <message>
        <source>二月</source>
        <translation>February</translation>
    </message>
    <message>
        <source>三月</source>
        <translation>March</translation>
    </message>
    <message>
        <source>四月</source>
        <translation>April</translation>
    </message>
    <message>
        <source>五月</source>
        <translation>May</translation>
    </message>
    <message>
        <source>六月</source>
        <translation>June</translation>
    </message>
    <message>
        <source>七月</source>
        <translation>July</translation>
    </message>
    <message>
        <source>八月</source>
        <translation>August</translation>
    </message>
    <message>
        <source>九月</source>
        <translation>September</translation>
    </message>
    <message>
        <source>十月</source>
        <translation>October</translation>
    </message>
    <message>
        <source>十一月</source>
        <translation>November</translation>
    </message>
    <message>
        <source>十二月</source>
        <translation>December</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>Q%1</source>
        <translation>Q%1</translation>
    </message>
    <message>
        <source>%1 年第 %2 周</source>
        <translation>Week %2 of %1</translation>
    </message>
    <message>
        <source>前置任务 %1：%2</source>
        <translation>Predecessor %1: %2</translation>
    </message>
    <message>
        <source>完成-完成</source>
        <translation>finish-to-finish</translation>
    </message>
    <message>
        <source>完成-开始</source>
        <translation>finish-to-start</translation>
    </message>
    <message>
        <source>完成：%1%</source>
        <translation>Complete: %1%</translation>
    </message>
    <message>
        <source>开始-完成</source>
        <translation>start-to-finish</translation>
    </message>
    <message>
        <source>开始-开始</source>
        <translation>start-to-start</translation>
    </message>
    <message>
        <source>里程碑</source>
        <translation>Milestone</translation>
    </message>
    <message>
        <source>，提前 %1 个工作日</source>
        <translation>, lead of %1 working days</translation>
    </message>
    <message>
        <source>，间隔 %1 个工作日</source>
        <translation>, lag of %1 working days</translation>
    </message>
</context>
<context>
    <name>tarnel::DaySettingDialog</name>
    <message>
        <source>设置工作日或休息日</source>
        <translation>Working Day or Day Off</translation>
    </message>
    <message>
        <source>工作日</source>
        <translation>Working day</translation>
    </message>
    <message>
        <source>休息日</source>
        <translation>Day off</translation>
    </message>
    <message>
        <source>这一天</source>
        <translation>This day is a</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>农历</source>
        <translation>Lunar calendar: </translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>清除设置</source>
        <translation>Clear Setting</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
</context>
<context>
    <name>tarnel::DiagramPaper</name>
    <message>
        <source>图表太大（%1 × %2 像素），无法导出为图片。请改为导出 PDF。</source>
        <translation>The chart is too large (%1 × %2 pixels) to export as an image. Please export a PDF instead.</translation>
    </message>
    <message>
        <source>内存不足，无法导出图片。</source>
        <translation>Not enough memory to export the image.</translation>
    </message>
    <message>
        <source>无法写出图片。</source>
        <translation>The picture could not be written.</translation>
    </message>
    <message>
        <source>无法写出 PDF。</source>
        <translation>The PDF could not be written.</translation>
    </message>
</context>
<context>
    <name>tarnel::DiagramPane</name>
</context>
<context>
    <name>tarnel::FindBar</name>
    <message>
        <source>查找任务名称、序号或资源</source>
        <translation>Find a task name, number or resource</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>上一个（Shift+回车）</source>
        <translation>Previous (Shift+Return)</translation>
    </message>
    <message>
        <source>下一个（回车）</source>
        <translation>Next (Return)</translation>
    </message>
    <message>
        <source>关闭（Esc）</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>没有找到“%1”</source>
        <translation>No task matches “%1”</translation>
    </message>
</context>
<context>
    <name>tarnel::ProjectDatePickers</name>
    <message>
        <source>项目开始日期</source>
        <translation>Project start</translation>
    </message>
    <message>
        <source>我的开始日期</source>
        <translation>My start</translation>
    </message>
    <message>
        <source>计划结束日期</source>
        <translation>Planned end</translation>
    </message>
</context>
<context>
    <name>tarnel::TaskToolBar</name>
    <message>
        <source>任务命令</source>
        <translation>Task commands</translation>
    </message>
    <message>
        <source>添加任务</source>
        <translation>Add Task</translation>
    </message>
    <message>
        <source>在选中的任务之后添加同级任务</source>
        <translation>Add a task after the selected one, at its level</translation>
    </message>
    <message>
        <source>添加子任务</source>
        <translation>Add Subtask</translation>
    </message>
    <message>
        <source>在选中的任务之下添加子任务</source>
        <translation>Add a subtask under the selected task</translation>
    </message>
    <message>
        <source>删除任务</source>
        <translation>Remove Task</translation>
    </message>
    <message>
        <source>删除选中的任务及其所有子任务</source>
        <translation>Remove the selected task with all its subtasks</translation>
    </message>
    <message>
        <source>提高层级</source>
        <translation>Outdent</translation>
    </message>
    <message>
        <source>把选中的任务移到上一层级</source>
        <translation>Move the selected task one level up</translation>
    </message>
    <message>
        <source>降低层级</source>
        <translation>Indent</translation>
    </message>
    <message>
        <source>把选中的任务移入上一个同级任务之下</source>
        <translation>Move the selected task under the task before it</translation>
    </message>
    <message>
        <source>添加任务(&amp;A)</source>
        <translation>&amp;Add Task</translation>
    </message>
    <message>
        <source>添加子任务(&amp;S)</source>
        <translation>Add &amp;Subtask</translation>
    </message>
    <message>
        <source>删除任务(&amp;R)</source>
        <translation>&amp;Remove Task</translation>
    </message>
    <message>
        <source>提高层级(&amp;O)</source>
        <translation>&amp;Outdent</translation>
    </message>
    <message>
        <source>降低层级(&amp;I)</source>
        <translation>&amp;Indent</translation>
    </message>
    <message>
        <source>把选中的任务设为 0 天的里程碑，或取消</source>
        <translation>Make the selected task a milestone of 0 days, or a task again</translation>
    </message>
    <message>
        <source>设为或取消里程碑(&amp;M)</source>
        <translation>&amp;Milestone on or off</translation>
    </message>
    <message>
        <source>里程碑</source>
        <translation>Milestone</translation>
    </message>
</context>
<context>
    <name>tarnel::DiagramOptionsBar</name>
    <message>
        <source>计划任务</source>
        <translation>Planned tasks</translation>
    </message>
    <message>
        <source>预估任务</source>
        <translation>Forecast tasks</translation>
    </message>
    <message>
        <source>计划关联</source>
        <translation>Planned links</translation>
    </message>
    <message>
        <source>预估关联</source>
        <translation>Forecast links</translation>
    </message>
    <message>
        <source>关键路线</source>
        <translation>Key route</translation>
    </message>
    <message>
        <source>清理图表</source>
        <translation>Clean diagram</translation>
    </message>
</context>
<context>
    <name>tarnel::RecoveryOffer</name>
    <message>
        <source>恢复未保存的修改？</source>
        <translation>Recover unsaved changes?</translation>
    </message>
    <message>
        <source>选择“以后再说”会保留这份恢复副本，下次启动时再问。</source>
        <translation>“Not Now” keeps this recovery copy and asks again at the next start.</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Recover</translation>
    </message>
    <message>
        <source>以后再说</source>
        <translation>Not Now</translation>
    </message>
    <message>
        <source>删除副本…</source>
        <translation>Delete Copy…</translation>
    </message>
</context>
<context>
    <name>tarnel::ShortcutListDialog</name>
    <message>
        <source>菜单栏</source>
        <translation>Menu bar</translation>
    </message>
    <message>
        <source>表格 › 下一个、上一个单元格</source>
        <translation>Table › Next, previous cell</translation>
    </message>
    <message>
        <source>表格 › 确认并移到下一行</source>
        <translation>Table › Confirm and move to the next row</translation>
    </message>
    <message>
        <source>表格 › 编辑单元格</source>
        <translation>Table › Edit the cell</translation>
    </message>
    <message>
        <source>，或直接输入</source>
        <translation>, or just type</translation>
    </message>
    <message>
        <source>表格 › 放弃输入</source>
        <translation>Table › Take typing back</translation>
    </message>
    <message>
        <source>表格 › 展开、折叠子任务（任务列）</source>
        <translation>Table › Expand, collapse subtasks (Task column)</translation>
    </message>
    <message>
        <source>表格 › 展开、折叠子任务</source>
        <translation>Table › Expand, collapse subtasks</translation>
    </message>
    <message>
        <source>表格 › 展开全部子任务</source>
        <translation>Table › Expand all subtasks</translation>
    </message>
    <message>
        <source>表格 › 选择资源（资源列）</source>
        <translation>Table › Choose resources (Resources column)</translation>
    </message>
    <message>
        <source>下一个窗格</source>
        <translation>Next pane</translation>
    </message>
    <message>
        <source>图表 › 以指针处为中心缩放</source>
        <translation>Diagram › Zoom around the pointer</translation>
    </message>
    <message>
        <source>Ctrl+滚轮</source>
        <translation>Ctrl+Wheel</translation>
    </message>
    <message>
        <source>选择资源 › 确定</source>
        <translation>Choose Resources › OK</translation>
    </message>
    <message>
        <source>键盘快捷键</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>菜单键</source>
        <translation>Menu keys</translation>
    </message>
</context>
<context>
    <name>tarnel::DiagramLegendDialog</name>
    <message>
        <source>计划任务</source>
        <translation>Planned task</translation>
    </message>
    <message>
        <source>计划任务（含子任务）</source>
        <translation>Planned task with subtasks</translation>
    </message>
    <message>
        <source>预估任务</source>
        <translation>Forecast task</translation>
    </message>
    <message>
        <source>预估任务（含子任务）</source>
        <translation>Forecast task with subtasks</translation>
    </message>
    <message>
        <source>关键路线上的预估任务</source>
        <translation>Forecast task on the key route</translation>
    </message>
    <message>
        <source>图例</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>计划任务的已完成部分</source>
        <translation>Done part of a planned task</translation>
    </message>
    <message>
        <source>里程碑</source>
        <translation>Milestone</translation>
    </message>
</context>
<context>
    <name>tarnel::AboutDialog</name>
    <message>
        <source>关于 Tarnel</source>
        <translation>About Tarnel</translation>
    </message>
    <message>
        <source>版本：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>文件格式版本：</source>
        <translation>File format version:</translation>
    </message>
    <message>
        <source>恢复副本：</source>
        <translation>Recovery copies:</translation>
    </message>
    <message>
        <source>设置：</source>
        <translation>Settings:</translation>
    </message>
</context>
<context>
    <name>tarnel::PaperPages</name>
    <message>
        <source>序号</source>
        <translation>No</translation>
    </message>
    <message>
        <source>任务</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>计划天数</source>
        <translation>Planned days</translation>
    </message>
    <message>
        <source>计划开始</source>
        <translation>Planned start</translation>
    </message>
    <message>
        <source>计划结束</source>
        <translation>Planned end</translation>
    </message>
    <message>
        <source>资源</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>项目开始：%1　　计划结束：%2　　预计结束：%3　　打印日期：%4</source>
        <translation>Project start: %1    Planned end: %2    Forecast end: %3    Printed: %4</translation>
    </message>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>tarnel::PaperDialog</name>
    <message>
        <source>页面设置</source>
        <translation>Page Setup</translation>
    </message>
    <message>
        <source>图片设置</source>
        <translation>Picture Setup</translation>
    </message>
    <message>
        <source>纸张(&amp;P)：</source>
        <translation>&amp;Paper:</translation>
    </message>
    <message>
        <source>方向(&amp;O)：</source>
        <translation>&amp;Orientation:</translation>
    </message>
    <message>
        <source>横向</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>纵向</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Dates:</translation>
    </message>
    <message>
        <source>缩放到横向页数(&amp;W)：</source>
        <translation>Fit to pages &amp;wide:</translation>
    </message>
    <message>
        <source>按图表当前的缩放(&amp;Z)</source>
        <translation>At the diagram's current &amp;zoom</translation>
    </message>
    <message>
        <source>任务：</source>
        <translation>Tasks:</translation>
    </message>
    <message>
        <source>展开全部任务(&amp;A)</source>
        <translation>&amp;All rows expanded</translation>
    </message>
    <message>
        <source>按表格当前的展开(&amp;S)</source>
        <translation>As &amp;shown in the table</translation>
    </message>
    <message>
        <source>列：</source>
        <translation>Columns:</translation>
    </message>
    <message>
        <source>加上表格中其余显示的列(&amp;C)</source>
        <translation>Add the table's other shown &amp;columns</translation>
    </message>
</context>
</TS>
